#pragma once

#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_receivers.hpp"

namespace Tarsk {

// Hands every event of the bus, with its parameters, to every popup of the screen.
class PopupController : public BaseController, public IController, public IEventListener {
  ENGINE_COMPONENT(PopupController)

 public:
  void LocateController() override { Controllers::Add<PopupController>(this); }
  void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
};

}  // namespace Tarsk
