#pragma once

#include "services/tracking_event/game.hpp"

namespace Tarsk::TrackingEvent {

// Events of a level: "level" = the player's level.
class Level : public Game {
 public:
  std::string Name() const override { return "LEVEL"; }
  std::shared_ptr<AnalyticParams> GetParams() const override;

 protected:
  // The level the player's current ship (or any ship) has reached; 0 for one not owned. Read
  // without adding an entry to the saved record.
  static int ShipLevel(const Tarsk::PlayerSecret& player, int shipId);
};

}  // namespace Tarsk::TrackingEvent
