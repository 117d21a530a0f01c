/*
 * Checks how the A/B test controller sets the run state's switches at start-up and when a variant
 * is chosen by hand. A table of member pointers and expected values drives both the set-up and the
 * checks. The fixture first gives each listed switch a wrong value and keeps a snapshot, then the
 * scene is built with or without a configured test. Comparing the state as JSON against an
 * adjusted copy of that snapshot reveals changes outside the table as well.
 */
#include "services/ab_test_controller.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/config/design_config.hpp"
#include "data/config/game_config.hpp"
#include "data/data_controller.hpp"
#include "data/game.hpp"
#include "framework/event_list.hpp"
#include "framework/utils/json_text_module.hpp"
#include "support/services_fixture.hpp"

using Tarsk::ABTestController;
using Tarsk::Game;

namespace {

// One switch of the run state and its value after start-up with a current test: the eleven
// concluded steps worked through in order (isUpgradeByAds false at step 1, true at step 8;
// isHaveAdaptiveLevel off at 3 and 5, on at 6), then the final overrides.
struct Switch {
  const char* name;
  // Holding a member pointer of one of three types lets a single table cover bool, int and float
  // switches. A switch of another type needs a new alternative here, and Other has to give a
  // different value for it.
  std::variant<bool Game::*, int Game::*, float Game::*> field;
  double value;
};

// A new switch belongs in this table, because the fixture spoils only the fields listed here. One
// left out shows up merely as a difference in the JSON comparison.
const std::vector<Switch> kAfterStartUp = {
    {"timeDelayFullAds", &Game::timeDelayFullAds, 30},
    {"isUpgradeByAds", &Game::isUpgradeByAds, 1},
    {"isHaveMultiShip", &Game::isHaveMultiShip, 1},
    {"waterVersion", &Game::waterVersion, 0},
    {"isHaveRewardx3Gameover", &Game::isHaveRewardx3Gameover, 1},
    {"isShowUpgradeBeforeTapToPlay", &Game::isShowUpgradeBeforeTapToPlay, 0},
    {"isHaveMultiShipArrowChooseShip", &Game::isHaveMultiShipArrowChooseShip, 1},
    {"isHaveAdaptiveLevel", &Game::isHaveAdaptiveLevel, 1},
    {"multiShipVersion", &Game::multiShipVersion, 1},
    {"isHaveSkyDome", &Game::isHaveSkyDome, 0},
    {"isRandomSkybox", &Game::isRandomSkybox, 0},
    {"isAllyHpUpgradeShip", &Game::isAllyHpUpgradeShip, 0},
    {"isUpgradeChooseOne", &Game::isUpgradeChooseOne, 0},
    {"isOnlyRewardX3ResetInterCD", &Game::isOnlyRewardX3ResetInterCD, 1},
    {"isHaveFarIslands", &Game::isHaveFarIslands, 0},
    {"isRandomMap", &Game::isRandomMap, 0},
    {"isRotateToEnemyShipFiring", &Game::isRotateToEnemyShipFiring, 0},
    {"isAdBtnTextFree", &Game::isAdBtnTextFree, 1},
    {"isAllySideCannon", &Game::isAllySideCannon, 0},
    {"isHaveHealSkill", &Game::isHaveHealSkill, 1},
    {"isHavePopupSetting", &Game::isHavePopupSetting, 1},
    {"isHaveSound", &Game::isHaveSound, 1},
    {"isSimpleShipProgress", &Game::isSimpleShipProgress, 0},
    {"isUseNewGameOverUI", &Game::isUseNewGameOverUI, 0},
    {"isHaveSlotMachine", &Game::isHaveSlotMachine, 0},
    {"isHaveStreakShooting", &Game::isHaveStreakShooting, 0},
    {"isHaveNotification", &Game::isHaveNotification, 1},
    {"reduceEnemyDamageAfterLose", &Game::reduceEnemyDamageAfterLose, 0},
    {"isShowChooseOneRewardOnlyIfBetter", &Game::isShowChooseOneRewardOnlyIfBetter, 1},
    {"isHaveHybridCollection", &Game::isHaveHybridCollection, 0},
    {"isHaveNewMainUI", &Game::isHaveNewMainUI, 0},
    {"goldReceiveMultiplier", &Game::goldReceiveMultiplier, 1},
    {"isHaveBoss", &Game::isHaveBoss, 1},
    {"isHaveReviveBoss", &Game::isHaveReviveBoss, 1},
    {"isHaveHpBarUI", &Game::isHaveHpBarUI, 0},
    {"isMissWhenRedZone", &Game::isMissWhenRedZone, 0},
    {"isHaveHybridCollectionChooseHiddenCard", &Game::isHaveHybridCollectionChooseHiddenCard, 0},
    {"isCameraFollowBullet", &Game::isCameraFollowBullet, 1},
};

// Without a test the final overrides are skipped: these switches keep what the concluded
// steps gave them, or (none: no step touches them) the value they had before.
const std::map<std::string, std::optional<double>> kWithoutTest = {
    {"isAllyHpUpgradeShip", 1},
    {"isAllySideCannon", 1},
    {"isSimpleShipProgress", 1},
    {"isHaveHybridCollection", 0},
    {"isHaveHybridCollectionChooseHiddenCard", std::nullopt},
    {"isCameraFollowBullet", std::nullopt},
};

void Write(Game& g, const Switch& s, double value) {
  std::visit(
      [&](auto field) {
        using T = std::remove_reference_t<decltype(g.*field)>;
        g.*field = static_cast<T>(value);
      },
      s.field);
}
double Read(const Game& g, const Switch& s) {
  return std::visit([&](auto field) { return static_cast<double>(g.*field); }, s.field);
}
// Something other than `value`, so a missing assignment shows.
double Other(const Switch& s, double value) {
  // A bool has to be flipped, since adding 7 would turn both 0 and 1 into true. Numbers are
  // shifted instead, so a delay of 30 starts out as 37.
  return std::holds_alternative<bool Game::*>(s.field) ? (value == 0 ? 1 : 0) : value + 7;
}
// Throws on an unknown name, so a misspelt switch fails the test instead of being skipped.
const Switch& Named(const char* name) {
  for (const Switch& s : kAfterStartUp)
    if (std::string_view(s.name) == name) return s;
  throw std::out_of_range(name);
}

Tarsk::ABTestConfig BossTest() {
  Tarsk::ABTestConfig t;
  t.KeyName = "ab_boss_mode";
  t.IsActive = true;
  t.ListEventsAB = {"boss_off_v0",    "boss_plain_v1", "boss_revive_v2",
                    "boss_strong_v3", "hp_bar_v4",     "miss_red_v5"};
  // The only weight is on index 2, so the assignment is certain to be variant 2 and the tests do
  // not depend on chance.
  t.ListRandomRatio = {0, 0, 1, 0, 0, 0};
  return t;
}

class ABTestControllerTest : public test::ServicesTest {
 protected:
  ABTestControllerTest() {
    config = std::make_shared<Tarsk::GameConfig>();
    // The source configurations get values that differ from one another, so a check can tell which
    // one was copied into the active slot.
    config->designTweenScaleV0.cameraMove = 0.5f;
    config->bossDataNoReviveV1.power.hpScale = 2.0f;
    config->bossDataNoReviveV2.power.hpScale = 3.0f;
    // This is only stored here and runs while BuildGame sets up the scene. Until then the
    // controller pointer is null and the snapshot is a default Game.
    moreControllers = [this](engine::Scene& scene, engine::Transform* root) {
      // Every switch starts away from where the results put it.
      auto game = std::make_shared<Game>();
      for (const Switch& s : kAfterStartUp) Write(*game, s, Other(s, s.value));
      // The snapshot is taken before the controller is added, so it holds the deliberately wrong
      // values and can show which fields start-up left alone.
      startGame = *game;
      Tarsk::Pool::Set(game);
      auto* data = scene.CreateGameObject("DataController", root)->AddComponent<Tarsk::DataController>();
      data->m_GameConfig = config;
      controller = scene.CreateGameObject("ABTestController", root)->AddComponent<ABTestController>();
    };
  }
  static Tarsk::ServicesConfig WithTests(std::vector<Tarsk::ABTestConfig> tests) {
    Tarsk::ServicesConfig c = DeviceConfig();
    c.abTestConfigs = std::move(tests);
    return c;
  }
  // Looks the run state up on each call, because every BuildGame puts a new one in the Pool and a
  // kept reference would point to the earlier one.
  Game& game() { return *Tarsk::Pool::Get<Game>(); }

  std::shared_ptr<Tarsk::GameConfig> config;
  Game startGame;
  ABTestController* controller = nullptr;
};

TEST_F(ABTestControllerTest, TheConcludedResultsAndFinalOverridesSetEverySwitchAndNothingElse) {
  for (bool withTest : {true, false}) {
    SCOPED_TRACE(withTest ? "with a current test" : "without tests: no final overrides");
    // Both passes share one configuration object, so the active copies are cleared. Otherwise the
    // second pass could succeed on what the first had left behind.
    config->designTweenScale = {};
    config->bossDataNoRevive = {};
    BuildGame(withTest ? WithTests({BossTest()}) : WithTests({}));
    Game expected = startGame;
    for (const Switch& s : kAfterStartUp) {
      double want = s.value;
      // Without a test, an entry holding no value means that the switch keeps its spoiled start.
      // For isCameraFollowBullet the table says 1, the fixture starts it at 0, and 0 is what must
      // remain.
      if (const auto it = kWithoutTest.find(s.name); !withTest && it != kWithoutTest.end())
        want = it->second.value_or(Read(startGame, s));
      Write(expected, s, want);
      EXPECT_EQ(Read(game(), s), want) << s.name;
    }
    Tarsk::JsonTextModule json;
    EXPECT_EQ(json.ToJson(game()), json.ToJson(expected)) << "no other field of the run state moves";

    EXPECT_EQ(config->designTweenScale, config->designTweenScaleV0);
    EXPECT_EQ(config->bossDataNoRevive, config->bossDataNoReviveV1);
    // Compares addresses, so the design in use has to be design1 itself and not an equal copy.
    EXPECT_EQ(Tarsk::BaseController::Design(), &config->design1);
    EXPECT_EQ(Tarsk::Pool::Get<Tarsk::DesignConfig>(), &config->design1);
    EXPECT_EQ(controller->currentTest().has_value(), withTest);
  }
}

TEST_F(ABTestControllerTest, TheAssignedVariantOnlyPreselectsTheConsoleSwitch) {
  BuildGame(WithTests({BossTest()}));  // the weights assign variant 2
  EXPECT_EQ(controller->selectedVariant(), 2);
  EXPECT_EQ(controller->currentTest()->KeyName, "ab_boss_mode");
  // Both values equal the start-up table's, so the assignment has not moved these switches away
  // from it.
  EXPECT_TRUE(game().isHaveReviveBoss);
  EXPECT_FALSE(game().isHaveHpBarUI);
}

TEST_F(ABTestControllerTest, TheLastConfiguredTestIsTheCurrentOne) {
  Tarsk::ABTestConfig first = BossTest();
  first.KeyName = "ab_first";
  // The two tests differ only in their key, so the key alone tells which one was picked.
  BuildGame(WithTests({first, BossTest()}));
  EXPECT_EQ(controller->currentTest()->KeyName, "ab_boss_mode");
}

TEST_F(ABTestControllerTest, ChoosingAVariantAppliesItsRuleStoresItAndResetsTheConfiguration) {
  // One row per variant with the switches it should leave behind. `strongBoss` is not a field of
  // the run state: it selects which boss data must be active.
  struct Case {
    int v;
    bool boss, revive, strongBoss, hpBar, missRed;
  };
  const Case cases[] = {
      {0, false, false, false, false, false}, {1, true, false, false, false, false},
      {2, true, true, false, false, false},   {3, true, false, true, false, false},
      {4, false, false, false, true, false},  {5, false, false, false, false, true},
  };
  BuildGame(WithTests({BossTest()}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    // Cleared for each case, so the event check below sees only what this choice sends.
    recorder->heard.clear();
    controller->OnChooseCurrentTestVariant(c.v);
    // The whole run state: start-up's, with the variant's four switches.
    Game expected = startGame;
    for (const Switch& s : kAfterStartUp) Write(expected, s, s.value);
    Write(expected, Named("isHaveBoss"), c.boss);
    Write(expected, Named("isHaveReviveBoss"), c.revive);
    Write(expected, Named("isHaveHpBarUI"), c.hpBar);
    Write(expected, Named("isMissWhenRedZone"), c.missRed);
    EXPECT_EQ(game().isHaveBoss, c.boss);
    EXPECT_EQ(game().isHaveReviveBoss, c.revive);
    EXPECT_EQ(game().isHaveHpBarUI, c.hpBar);
    EXPECT_EQ(game().isMissWhenRedZone, c.missRed);
    Tarsk::JsonTextModule json;
    EXPECT_EQ(json.ToJson(game()), json.ToJson(expected)) << "nothing else of the run state moves";
    EXPECT_EQ(config->bossDataNoRevive,
              c.strongBoss ? config->bossDataNoReviveV2 : config->bossDataNoReviveV1);
    EXPECT_EQ(config->bossDataNoRevive.power.hpScale, c.strongBoss ? 3.0f : 2.0f);
    // The fallback of -1 matches no variant, so a choice that was never stored cannot pass.
    EXPECT_EQ(services->DataNormal()->GetInt("ab_boss_mode", -1), c.v);
    EXPECT_EQ(controller->selectedVariant(), c.v);
    // Has to stop the test on failure, because the next check reads the first recorded event.
    ASSERT_EQ(recorder->Names(),
              std::vector<std::string>{std::string(Tarsk::EventList::GamePlay::RESET_CONFIG)});
    EXPECT_EQ(recorder->heard[0].sender, nullptr);
  }
}

TEST_F(ABTestControllerTest, WithoutATestTheConsoleHandlerChangesNothing) {
  BuildGame(WithTests({}));
  const std::string before = Tarsk::JsonTextModule().ToJson(game());
  recorder->heard.clear();
  // With a test configured, variant 4 would turn on the HP bar, so an unwanted change would be
  // visible in the state.
  controller->OnChooseCurrentTestVariant(4);
  EXPECT_EQ(Tarsk::JsonTextModule().ToJson(game()), before);
  EXPECT_TRUE(recorder->heard.empty());
}

TEST_F(ABTestControllerTest, TheSettingsPopupShowsTheLastTwoCharactersOfTheAssignedVariant) {
  BuildGame(WithTests({BossTest()}));
  struct Case {
    int stored;
    const char* text;
  };
  // The stored 9 lies past the six events and must give the text of index 3, which is the
  // remainder of 9 divided by 6. A stored -1 gives an empty text.
  const Case cases[] = {{2, "v2"}, {4, "v4"}, {9, "v3"}, {-1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Written after the build, so it replaces whatever start-up stored under the test's key.
    services->DataNormal()->SetInt("ab_boss_mode", c.stored);
    EXPECT_EQ(ABTestController::CurrentVersionText(), c.text);
  }
  // Rebuilds without a test to show that the text is empty when there is no current one.
  BuildGame(WithTests({}));
  EXPECT_EQ(ABTestController::CurrentVersionText(), "");
}

}  // namespace
