#pragma once

#include <functional>

#include "data/upgrade_type.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_receivers.hpp"

namespace Tarsk {

// Connects the battle screen to the game: the start, the aiming turn with the upgrade bar,
// the game-over screen, collecting the level's gold, the settings button and the rating prompt.
// (The card upgrades and the arena come with their own screens.)
class UIController : public BaseController,
                     public IController,
                     public IEventAwake,
                     public IEventStart,
                     public IEventListener {
  ENGINE_COMPONENT(UIController)

 public:
  bool IsActive() override { return BaseController::IsActive(); }
  void LocateController() override { Controllers::Add<UIController>(this); }
  void BehaviourAwake() override;
  void BehaviourStart() override;
  void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;

  void OnNewGame();
  void ShowTapPlayNew();
  void OnPlayClick();
  void OnTapPlay();
  void OnTapShoot();
  void GoldCollect(bool isX3, float goldCollect, bool isEndLevel);
  float GetPercentageHP(bool isWin) const;
  void OnUpgradeAttack(bool isUpgradeByGold);
  void OnUpgradeHP(bool isUpgradeByGold);
  void OnUpgradeShip(UpgradeType upgradeType);
  void ShowAllyChangeShip();
  void OnHealClick();

 private:
  void OnReadyAllyAim();
  void WireGameOverButtons(class GameOverGroup* group);
  void WireUpgradeButtons();
  // The start screen's settings button and the way from the settings to the gift codes.
  void WirePopupButtons();
  // A rewarded advertisement, then `onReward`; the cool-down restarts unless only the x3 offer restarts it.
  static void WithRewardAd(std::function<void()> onReward);
};

}  // namespace Tarsk
