#pragma once

#include "framework/base_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/event_receivers.hpp"
#include "platform/routine/routine.hpp"

namespace Tarsk {

// Starts the banner and the load loop once the ad service is ready, and asks for an
// interstitial at the end of each level.
class AdsController : public BaseController,
                      public IController,
                      public IEventListener,
                      public IEventAwake,
                      public IEventStart {
  ENGINE_COMPONENT(AdsController)

 public:
  static constexpr float kLoadLoopSeconds = 3.0f;

  void LocateController() override { Controllers::Add<AdsController>(this); }
  void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
  void BehaviourAwake() override {}
  void BehaviourStart() override {}

 private:
  engine::Routine LoadLoop();
};

}  // namespace Tarsk
