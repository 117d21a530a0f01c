#pragma once

#include "services/tracking_event/upgrade_level.hpp"

namespace Tarsk::TrackingEvent {

// A full heal paid with a rewarded advertisement.
class ShowRewardAdHealHealth : public UpgradeLevel {
 public:
  std::string Name() const override { return "show_reward_ad_heal_health"; }
};

}  // namespace Tarsk::TrackingEvent
