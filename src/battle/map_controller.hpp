#pragma once

#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_receivers.hpp"

namespace Tarsk {

// Turns the island map and the sea slowly in opposite senses while a random map is shown.
class MapController : public BaseController, public IController, public IEventUpdate {
  ENGINE_COMPONENT(MapController)

 public:
  void LocateController() override { Controllers::Add<MapController>(this); }
  void BehaviourUpdate(float deltaTime) override;
};

}  // namespace Tarsk
