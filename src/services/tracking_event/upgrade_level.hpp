#pragma once

#include "services/tracking_event/level.hpp"

namespace Tarsk::TrackingEvent {

// Starts of levels, upgrades and rewarded advertisements: the level set.
class UpgradeLevel : public Level {
 public:
  std::string Name() const override { return "UPGRADE_LEVEL"; }
};

}  // namespace Tarsk::TrackingEvent
