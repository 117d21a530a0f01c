/*
 * Sets the game's feature switches in layers, where the later layer wins: concluded test results,
 * then the final overrides if a test is configured, then the command line's switches. The last
 * test in the services' list counts as the current one. At start-up its stored variant is only
 * read for display; its rule is applied when the console picks a variant, which also stores the
 * choice and raises an event for the listeners.
 */
#include "services/ab_test_controller.hpp"

#include <memory>

#include "battle/game_play_group.hpp"
#include "data/config/design_config.hpp"
#include "data/config/game_config.hpp"
#include "data/game.hpp"
#include "framework/event_controller.hpp"
#include "framework/pool.hpp"
#include "platform/log/log.hpp"
#include "services/services_controller.hpp"

namespace Tarsk {

namespace {

// The design table in use becomes `table`, both as the accessor's override and in Pool.
void UseDesignTable(Tarsk::GameConfig& config, DesignConfig& table) {
  // The accessor keeps a plain pointer into the configuration, so the configuration must outlive
  // its use.
  BaseController::m_DesignConfig = &table;
  std::shared_ptr<Tarsk::GameConfig> owner = Pool::GetShared<Tarsk::GameConfig>();
  // The table lives inside the configuration; Pool shares that ownership when it holds it.
  if (owner.get() != &config) owner.reset();
  // The aliasing constructor makes a pointer to the table that keeps the whole configuration
  // alive. With an empty owner it owns nothing, and the caller must keep the configuration alive.
  Pool::Set(std::shared_ptr<DesignConfig>(owner, &table));
}

}  // namespace

// The numbered blocks are order-dependent because later ones overwrite earlier ones. For example,
// isHaveAdaptiveLevel is set false in blocks 3 and 5 and ends true through block 6, and
// isUpgradeByAds goes from false in block 1 to true in block 8.
void ABTestController::ApplyConcludedResults(Tarsk::Game& game, Tarsk::GameConfig& config) {
  // 1
  UseDesignTable(config, config.design1);
  game.isUpgradeByAds = false;
  // 2
  config.designTweenScale = config.designTweenScaleV0;
  game.isHaveMultiShip = true;
  game.waterVersion = 0;
  // Runs after waterVersion is set, so the water is set up with the new value. Without a battle
  // group the step is skipped.
  if (GamePlayGroup* group = BaseController::GamePlay()) group->SetupWater();
  // 3
  game.isHaveRewardx3Gameover = true;
  game.isShowUpgradeBeforeTapToPlay = false;
  game.isHaveMultiShipArrowChooseShip = true;
  game.isHaveAdaptiveLevel = false;
  UseDesignTable(config, config.design1);
  // 4
  game.multiShipVersion = 1;
  game.isHaveSkyDome = false;
  game.isRandomSkybox = false;
  game.isAllyHpUpgradeShip = true;
  game.isUpgradeChooseOne = false;
  // 5
  game.isOnlyRewardX3ResetInterCD = true;
  game.isHaveFarIslands = false;
  game.isRandomMap = false;
  UseDesignTable(config, config.design1);
  game.isHaveAdaptiveLevel = false;
  game.isRotateToEnemyShipFiring = false;
  // 6
  game.isAdBtnTextFree = true;
  game.isAllySideCannon = true;
  game.isHaveAdaptiveLevel = true;
  game.isHaveHealSkill = true;
  // 7
  game.isHavePopupSetting = true;
  game.isHaveSound = true;
  game.isSimpleShipProgress = true;
  game.isUseNewGameOverUI = false;
  game.isHaveSlotMachine = false;
  game.isHaveStreakShooting = false;
  // 8
  game.isUpgradeByAds = true;
  game.isHaveNotification = true;
  // 9
  game.reduceEnemyDamageAfterLose = 0;
  game.isHaveStreakShooting = false;
  game.isShowChooseOneRewardOnlyIfBetter = true;
  // 10
  game.isHaveHybridCollection = false;
  game.isHaveNewMainUI = false;
  game.isSimpleShipProgress = true;
  game.goldReceiveMultiplier = 1.0f;
  // 11
  game.isHaveBoss = true;
  game.isHaveReviveBoss = true;
  config.bossDataNoRevive = config.bossDataNoReviveV1;
  game.isHaveHpBarUI = false;
  game.isMissWhenRedZone = false;
}

// Reverses some concluded results, so it must run after them: isAllySideCannon,
// isSimpleShipProgress and isAllyHpUpgradeShip go from true back to false.
void ABTestController::ApplyFinalOverrides(Tarsk::Game& game) {
  game.isAllySideCannon = false;
  game.isHaveHybridCollection = false;
  game.isHaveHybridCollectionChooseHiddenCard = false;
  game.isSimpleShipProgress = false;
  game.isAllyHpUpgradeShip = false;
  game.isCameraFollowBullet = true;
}

// Each switch is assigned outright, so changing variants leaves nothing over from the previous
// one. Variant 2 gives a boss with revive and the V1 data, variant 3 a boss without revive and the
// V2 data. Variant 0, or a value outside 1 to 5, turns all four switches off and uses the V1 data.
void ABTestController::ApplyCurrentTestRule(int v, Tarsk::Game& game, Tarsk::GameConfig& config) {
  game.isHaveBoss = v >= 1 && v <= 3;
  game.isHaveReviveBoss = v == 2;
  config.bossDataNoRevive = v == 3 ? config.bossDataNoReviveV2 : config.bossDataNoReviveV1;
  game.isHaveHpBarUI = v == 4;
  game.isMissWhenRedZone = v == 5;
}

void ABTestController::BehaviourAwake() {
  ApplyResults();
  if (runStateSwitches) runStateSwitches->Apply(*Game());
}

void ABTestController::ApplyResults() {
  Tarsk::Game& game = *Game();
  Tarsk::GameConfig& config = *Config();
  // Set before the services are looked up, so the delay holds even when they are missing.
  game.timeDelayFullAds = kTimeDelayFullAds;
  ApplyConcludedResults(game, config);

  ServicesController* services = Controllers::Get<ServicesController>();
  if (!services) {
    engine::Log::Error("ABTestController: no services controller");
    return;
  }
  // Without tests the concluded results stand as they are, the final overrides are not applied and
  // the console has no current test.
  if (services->config.abTestConfigs.empty()) return;
  m_CurrentTest = services->config.abTestConfigs.back();
  // Only preselects the console's dropdown; the switches stay as the results set them.
  m_SelectedVariant = services->ABTest()->GetValue(m_CurrentTest->KeyName, 0);
  ApplyFinalOverrides(game);
}

void ABTestController::OnChooseCurrentTestVariant(int v) {
  ServicesController* services = Controllers::Get<ServicesController>();
  // Checked before anything is changed, so a refused choice leaves both the switches and the store
  // untouched.
  if (!m_CurrentTest || !services) {
    engine::Log::Error("ABTestController: no current test to switch");
    return;
  }
  ApplyCurrentTestRule(v, *Game(), *Config());
  services->DataNormal()->SetInt(m_CurrentTest->KeyName, v);
  m_SelectedVariant = v;
  // Raised last, so listeners find the new switches and the stored variant already in place.
  EventController::RaiseEvent(EventList::GamePlay::RESET_CONFIG);
}

std::string ABTestController::CurrentVersionText() {
  ServicesController* services = Controllers::Get<ServicesController>();
  if (!services || services->config.abTestConfigs.empty()) return "";
  const ABTestConfig& test = services->config.abTestConfigs.back();
  const int v = services->ABTest()->GetValue(test.KeyName, 0);
  // GetValue can pass a negative stored value through, and a forced value is not limited to the
  // variants, so both ends are checked before indexing.
  if (v < 0 || v >= static_cast<int>(test.ListEventsAB.size())) return "";
  const std::string& name = test.ListEventsAB[static_cast<std::size_t>(v)];
  // A name of up to two characters is returned whole, since size() - 2 would wrap around for a
  // shorter one. A name such as "Boss_V2" gives "V2".
  return name.size() <= 2 ? name : name.substr(name.size() - 2);
}

}  // namespace Tarsk
