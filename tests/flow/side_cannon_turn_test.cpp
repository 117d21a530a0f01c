// With side cannons every shot of the ally ends its turn once, also when the shot sinks one of
// several enemies (the battle flow then ends the turn itself, and no side volley follows).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"

using harness::GameHarness;
using GP = Tarsk::EventList::GamePlay;

TEST(SideCannonTurn, EachShotEndsTheTurnOnceAndTheBotNeverStalls) {
  GameHarness::Options o;
  o.seed = 1;
  o.beforeStart = [](GameHarness& h) {
    h.player().levelGame = 1;
    Tarsk::EventController::RaiseEvent(GP::RESET_CONFIG);
    h.game().isAutoPlay = true;
    h.player().sideCannon.floatValue = 2.0f;
  };
  GameHarness h(o);
  ASSERT_TRUE(h.StepUntilEvent(GP::GAMEOVER, 12000.0f, 20)) << "twenty levels end";
  EXPECT_GT(h.Count(GP::ENEMY_SHIP_DEAD), 0);
  // Between two shots of the ally: at most one end of its turn and one enemy volley.
  int completes = 0, enemyShots = 0, worst = 0;
  for (const auto& name : h.Names()) {
    if (name == GP::ALLY_SHIP_SHOOT) {
      completes = enemyShots = 0;
    } else if (name == GP::ALLY_SHIP_SHOOT_COMPLETE) {
      worst = std::max(worst, ++completes);
    } else if (name == GP::ENEMY_SHIP_SHOOT) {
      worst = std::max(worst, ++enemyShots);
    }
  }
  EXPECT_EQ(worst, 1);
}
