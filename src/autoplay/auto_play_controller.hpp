#pragma once

#include <functional>
#include <string_view>

#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_receivers.hpp"
#include "platform/core/ref.hpp"
#include "platform/routine/routine.hpp"

namespace Tarsk {

class UIController;

// The bot: while the run state's `isAutoPlay` is set it plays by itself through the same
// controls a player presses, after waiting for them to be shown: it starts levels, buys ship
// cards and then the cheaper upgrade while the gold lasts, takes a card from each offer
// (sometimes the advertisement's), fires the direct shot without aiming, and leaves the
// game-over screen (sometimes through the tripling advertisement).
class AutoPlayController : public BaseController, public IController, public IEventListener {
  ENGINE_COMPONENT(AutoPlayController)

 public:
  engine::Ref<UIController> m_UIController;
  // Who fires once the buying is done: the bot's own direct shot when empty; a player model
  // that aims through the sniper controls takes the turn instead.
  std::function<void()> takeAimedShot;

  void LocateController() override { Controllers::Add<AutoPlayController>(this); }
  void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;

  // Buys a ship card when the gold (or an advertisement) allows, else starts the level.
  void TryBuyCard();

  // Whether a draw r from 0 ... 99 falls below `percent` (the bot's chances).
  static bool Chance(float percent);

 private:
  UIController* GetUIController();
  engine::Routine IEOnCameraNewGame();
  // Takes a card of the choose-one ship offer, switches to a better ship, buys on.
  engine::Routine IEOnCollectChooseOne();
  // The hidden-card reward: turns one card over and takes what it gave.
  engine::Routine IEOnCollectHiddenCard();
  // Starts the level once the start is offered, unless something else started it meanwhile.
  engine::Routine TapPlayWhenOffered();
  engine::Routine IETryUpgrade();
  engine::Routine LeaveGameOverWhenShown();
  // Waits until `condition` holds, then two more frames, then runs `action`.
  engine::Routine DelayActionUntil(std::function<bool()> condition, std::function<void()> action);
  void LeaveGameOver();
  // The turn's shot: handed to `takeAimedShot`, or the direct shot.
  void Fire(bool forcePowerBar);
  void PressNextOrRetry();
  // Presses the cheaper of the attack and health upgrades when the gold covers it; false when
  // there is nothing to buy or its button cannot be pressed now.
  bool PressCheaperUpgrade();
  bool CanPayCheaperUpgrade() const;

  int m_Turn = 0;  // the ally's turns begun, so a wait of an earlier turn acts no more
};

}  // namespace Tarsk
