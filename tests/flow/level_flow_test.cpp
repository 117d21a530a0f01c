#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/config/design_config.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "harness/scripted_aimer.hpp"
#include "harness/stand_in_screen.hpp"

using harness::GameHarness;
using harness::ScriptedAimer;
using GP = Tarsk::EventList::GamePlay;

namespace {

// The names of `want`, in order, must appear in `got` (other events may come between).
::testing::AssertionResult InOrder(const std::vector<std::string>& got, const std::vector<std::string_view>& want) {
  size_t at = 0;
  for (const auto& name : got)
    if (at < want.size() && name == want[at]) ++at;
  if (at == want.size()) return ::testing::AssertionSuccess();
  std::string seen;
  for (const auto& n : got) seen += n + " ";
  return ::testing::AssertionFailure() << "missing \"" << want[at] << "\" in order; heard: " << seen;
}

GameHarness::Options Level(int level, std::function<void(Tarsk::Game&)> run = {}) {
  GameHarness::Options o;
  o.beforeStart = [level, run](GameHarness& h) {
    h.player().levelGame = level;
    if (run) run(h.game());
    Tarsk::EventController::RaiseEvent(GP::RESET_CONFIG);
  };
  return o;
}

TEST(LevelFlowTest, AWonOneEnemyLevelPaysTheRewardAndMovesOn) {
  GameHarness h(Level(2));
  ASSERT_EQ(h.enemies().size(), 1u);
  const int level = h.player().levelGame;
  const int reward = static_cast<int>(std::floor(h.game().goldReceiveMultiplier * h.game().goldWin.floatValue));
  const engine::Vector3 cameraStart = h.group().mainCamera->initTransform->position();

  ScriptedAimer aimer(h, 0.0f);
  const auto won = aimer.PlayLevel();
  ASSERT_TRUE(won.has_value()) << "the level ended";
  EXPECT_TRUE(*won);
  EXPECT_TRUE(InOrder(h.Names(), {GP::NEW_GAME, GP::ON_CREATE_ENEMIES_DONE, GP::ON_CREATE_ALLY_DONE, GP::CAMERA_NEW_GAME,
                                  GP::START_NEW_TURN, GP::READY_ALLY_AIM, GP::ALLY_SNIPER_ZOOM_AIM,
                                  GP::ALLY_SNIPER_START_AIM, GP::ALLY_SNIPER_END_AIM, GP::ALLY_SHIP_SHOOT,
                                  GP::ENEMY_SHIP_DEAD, GP::GAMEOVER}));
  EXPECT_EQ(h.game().goldCollect, reward);
  EXPECT_EQ(h.player().levelGame, level + 1);
  EXPECT_NEAR(aimer.lastStrength(), 1.0f, 0.05f) << "released on the marker";

  // The next level starts with the camera back at its start pose.
  h.screen().CollectGold();
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f, 2));
  EXPECT_LT(glm::length(h.group().mainCamera->transform()->position() - cameraStart), 0.01f);
  EXPECT_FALSE(h.game().isGameOver);
}

}  // namespace
