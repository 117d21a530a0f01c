#pragma once

#include <string_view>

#include "framework/base_controller.hpp"
#include "framework/event_receivers.hpp"

namespace skarrow::sim {

// Hears the ends of levels and the starts of the next ones for the simulation's figures.
class SimObserver : public Tarsk::BaseController, public Tarsk::IController, public Tarsk::IEventListener {
  ENGINE_COMPONENT(SimObserver)

 public:
  int gameOvers = 0;
  int won = 0;
  int newGames = 0;

  bool IsActive() override { return BaseController::IsActive(); }
  void LocateController() override {}
  void OnEventRaise(std::string_view gameEvent, const Tarsk::EventParam& param) override;
};

}  // namespace skarrow::sim
