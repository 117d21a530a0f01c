#pragma once

#include <functional>

#include "data/upgrade_type.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_receivers.hpp"
#include "platform/routine/routine.hpp"

namespace Tarsk {

// Connects the battle screen to the game: the start, the aiming turn with the upgrade bar,
// the game-over screen, collecting the level's gold, the layout over the bottom banner, the
// settings button and the rating prompt, the upgrade cards and the collection's panels after an
// upgrade, and the arena's buttons. (The card popups and the arena's views come with their own
// screens, reached through what the screen asks of them.)
class UIController : public BaseController,
                     public IController,
                     public IEventAwake,
                     public IEventStart,
                     public IEventListener {
  ENGINE_COMPONENT(UIController)

 public:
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
  // A random upgrade card bought with gold or by advertisement.
  void OnBuyCard(bool isUpgradeByGold);
  // The chosen upgrade card: `levelCount` levels of attack or health, for no gold.
  void UpgradeDataChooseOne(UpgradeType upgradeType, int levelCount);
  void OnUpgradeShip(UpgradeType upgradeType);
  // The simple ship progress's panel after an upgrade of that type.
  void OnShipProgression(UpgradeType upgradeType);
  // The hybrid collection's card with the upgraded stat rising from `oldValue` to `newValue`.
  void OnShipHybridCollection(UpgradeType upgradeType, int oldValue, int newValue);
  void ShowAllyChangeShip();
  void OnHealClick();

  // The start and the screen's frame.
  void UpdateWhiteBannerSize();
  void CheatResetLevel();

  // The arena; its views are optional (see `IArenaGroup`).
  void SetBtnsArenaEvent();
  void SetActiveArena(bool inArena);
  void OnWinArena();
  void OnArenaCountdownDone();
  engine::Routine OnArenaGiftClick();

 private:
  void OnReadyAllyAim();
  void WireGameOverButtons(class GameOverGroup* group);
  void WireUpgradeButtons();
  void WireStartScreen();
  // The start screen's, the banner's and the arena's events; true when `gameEvent` was one.
  bool OnStartAndArenaEvent(std::string_view gameEvent);
  // The start screen's settings button and the way from the settings to the gift codes.
  void WirePopupButtons();
  // The ship-progress panel's claim button.
  void WireShipProgress();
  // A rewarded advertisement, then `onReward`; the cool-down restarts unless only the x3 offer restarts it.
  static void WithRewardAd(std::function<void()> onReward);
};

}  // namespace Tarsk
