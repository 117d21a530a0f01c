#pragma once

#include "services/tracking_event/upgrade_level.hpp"

namespace Tarsk::TrackingEvent {

// A double shot paid with a rewarded advertisement.
class ShowRewardAdUpDoubleShot : public UpgradeLevel {
 public:
  std::string Name() const override { return "show_reward_ad_doubleshot"; }
};

}  // namespace Tarsk::TrackingEvent
