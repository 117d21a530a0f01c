#pragma once

#include "services/tracking_event/upgrade_level.hpp"

namespace Tarsk::TrackingEvent {

// A level started for the first time.
class PlayLevelFirstTime : public UpgradeLevel {
 public:
  std::string Name() const override { return "play_level_first_time"; }
};

}  // namespace Tarsk::TrackingEvent
