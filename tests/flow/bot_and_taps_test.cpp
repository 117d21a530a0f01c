// A player who keeps tapping while the bot plays: the taps land in the bot's turns, between
// its direct shot and the sight it does not use, and around the last sinking. Every level
// must still end on the game-over screen.
#include <gtest/gtest.h>

#include <string>

#include "data/game.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "ui/game_over_group.hpp"
#include "ui/ui_group.hpp"

using harness::GameHarness;
using GP = Tarsk::EventList::GamePlay;

namespace {

// The bot at `level` with the upgrades a player who got there would have, so that the
// level can be won as well as lost.
GameHarness::Options BotAt(int level, std::uint32_t seed) {
  GameHarness::Options o;
  o.seed = seed;
  o.beforeStart = [level](GameHarness& h) {
    h.player().levelGame = level;
    h.player().upgradeAttack.level = 4 * level;
    h.player().upgradeHP.level = 4 * level;
    Tarsk::EventController::RaiseEvent(GP::RESET_CONFIG);
    h.game().isAutoPlay = true;
  };
  return o;
}

bool GameOverScreenShown() {
  const Tarsk::UIGroup* ui = Tarsk::BaseController::UI();
  const Tarsk::GameOverGroup* group = ui ? ui->GetGameOverGroup() : nullptr;
  return group && group->IsSettled();
}

struct TapCase {
  int level;
  std::uint32_t seed;
  float firstTapAt;  // seconds after the start; then one every `every` seconds
  float every;
  int gold = 0;  // with gold the bot spends frames buying before it fires
  // When set, also a tap this many frames after each start of the ally's turn: inside the
  // bot's own pause before its shot.
  int tapFramesIntoTurn = -1;
};

}  // namespace

class BotWithTaps : public testing::TestWithParam<TapCase> {};

TEST_P(BotWithTaps, EveryLevelReachesTheGameOverScreen) {
  const TapCase c = GetParam();
  GameHarness h(BotAt(c.level, c.seed));
  if (c.gold > 0) h.player().gold.SetAdd(static_cast<float>(c.gold));
  const glm::vec2 centre = h.screenCentre();
  double nextTap = h.now() + c.firstTapAt;
  int turnsSeen = 0;
  int turnTapIn = -1;
  bool shown = false;
  // Long enough for a three-enemy level at any pace; the bot alone takes well under it.
  const double end = h.now() + 400.0;
  while (h.now() < end && !shown) {
    if (c.tapFramesIntoTurn >= 0 && h.Count(GP::READY_ALLY_AIM) > turnsSeen) {
      turnsSeen = h.Count(GP::READY_ALLY_AIM);
      turnTapIn = c.tapFramesIntoTurn;
    }
    if (turnTapIn == 0 || h.now() >= nextTap) {
      if (h.now() >= nextTap) nextTap += c.every;
      if (turnTapIn == 0) turnTapIn = -1;
      h.Tap(centre);
    } else {
      if (turnTapIn > 0) --turnTapIn;
      h.StepFrame();
    }
    shown = GameOverScreenShown();
  }
  std::string enemies;
  for (const auto& e : h.group().listEnemy)
    if (e && e->hitPoint)
      enemies += " " + std::to_string(e->hitPoint->hp) + "/" + std::to_string(e->hitPoint->maxHP);
  ASSERT_TRUE(shown) << "level " << c.level << " never ended; shots " << h.Count(GP::ALLY_SHIP_SHOOT)
                     << ", sights " << h.Count(GP::ALLY_SNIPER_ZOOM_AIM)
                     << ", living enemies:" << (enemies.empty() ? " none" : enemies);
  EXPECT_EQ(h.Count(GP::GAMEOVER), 1);
  if (c.tapFramesIntoTurn >= 0) {
    EXPECT_GT(h.Count(GP::ALLY_SNIPER_ZOOM_AIM), 0) << "the taps reached the bot's turns";
  }
  // One volley a turn: the tap that opened the sight took the turn's shot from the bot.
  EXPECT_LE(h.Count(GP::ALLY_SHIP_SHOOT), h.Count(GP::READY_ALLY_AIM));
}

INSTANTIATE_TEST_SUITE_P(TapsEveryTwoSeconds, BotWithTaps,
                         testing::Values(TapCase{30, 1, 0.0f, 2.0f}, TapCase{30, 1, 0.5f, 2.0f},
                                         TapCase{30, 2, 1.0f, 2.0f, 5000}, TapCase{30, 3, 1.5f, 2.0f, 20000},
                                         TapCase{12, 1, 0.25f, 2.0f}, TapCase{30, 4, 0.1f, 0.7f},
                                         TapCase{30, 1, 0.3f, 2.0f, 0, 1}, TapCase{30, 2, 1.1f, 2.0f, 0, 2},
                                         TapCase{5, 1, 0.7f, 2.0f, 0, 1},
                                         TapCase{30, 5, 0.9f, 1.3f, 3000, 3}),
                         [](const testing::TestParamInfo<TapCase>& info) {
                           return "Level" + std::to_string(info.param.level) + "Seed" +
                                  std::to_string(info.param.seed) + "Case" + std::to_string(info.index);
                         });
