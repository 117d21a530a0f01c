#pragma once

#include "services/tracking_event/level.hpp"

namespace Tarsk::TrackingEvent {

// Events of the ship collection.
class UpgradeLevelCollection : public Level {
 public:
  std::string Name() const override { return "UPGRADE_LEVEL_COLLECTION"; }
};

}  // namespace Tarsk::TrackingEvent
