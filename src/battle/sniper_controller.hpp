#pragma once

#include "battle/aim_sniper.hpp"
#include "battle/power_bar.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_receivers.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"

namespace Tarsk {

// Runs the ally's aim: shows the reticle when aiming starts, moves it with the finger each
// frame, and on release hands the strength and aimed point to the shot.
class SniperController : public BaseController,
                         public IController,
                         public IEventStart,
                         public IEventUpdate,
                         public IEventListener {
  ENGINE_COMPONENT(SniperController)

 public:
  // The aim hints of the battle screen (wired by the screen that shows them).
  engine::Ref<engine::GameObject> textDragToAim;
  engine::Ref<engine::GameObject> textTapHoldToAim;
  engine::Ref<engine::GameObject> textUntapToFire;
  engine::Ref<PowerBar> powerBar;

  void LocateController() override { Controllers::Add<SniperController>(this); }
  void BehaviourStart() override;
  void BehaviourUpdate(float deltaTime) override;
  void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;

  AimSniper* GetAimSniper() const;

  void OnCloned(const engine::CloneMap& map) override {
    textDragToAim = map.Remap(textDragToAim);
    textTapHoldToAim = map.Remap(textTapHoldToAim);
    textUntapToFire = map.Remap(textUntapToFire);
    powerBar = map.Remap(powerBar);
  }

 private:
  void ReturnReticle(AimSniper& aim);
  void FinishShot();
  static void Show(const engine::Ref<engine::GameObject>& go, bool on);

  bool m_PendingRelease = false;
  engine::Tween m_FreezeTween;
};

}  // namespace Tarsk
