#pragma once

#include "framework/base_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/event_receivers.hpp"

namespace Tarsk {

// The shape every controller follows: registers itself under its own class, answers
// IsActive with its own object's flag, handles its events in one OnEventRaise.
class EmptyController : public BaseController,
                        public IController,
                        public IEventListener,
                        public IEventAwake,
                        public IEventStart {
  ENGINE_COMPONENT(EmptyController)

 public:
  void LocateController() override { Controllers::Add<EmptyController>(this); }
  void OnEventRaise(std::string_view gameEvent, const EventParam& param) override {
    if (gameEvent == EventList::NONE) engine::Log::Info("event none");
  }
  void BehaviourAwake() override {}
  void BehaviourStart() override {}
};

}  // namespace Tarsk
