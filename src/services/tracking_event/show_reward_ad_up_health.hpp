#pragma once

#include "services/tracking_event/upgrade_level.hpp"

namespace Tarsk::TrackingEvent {

// A hit-point upgrade paid with a rewarded advertisement.
class ShowRewardAdUpHealth : public UpgradeLevel {
 public:
  std::string Name() const override { return "show_reward_ad_up_health"; }
};

}  // namespace Tarsk::TrackingEvent
