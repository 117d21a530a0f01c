#pragma once

#include "services/tracking_event/upgrade_level.hpp"

namespace Tarsk::TrackingEvent {

// An attack upgrade paid with a rewarded advertisement.
class ShowRewardAdUpDamage : public UpgradeLevel {
 public:
  std::string Name() const override { return "show_reward_ad_up_damage"; }
};

}  // namespace Tarsk::TrackingEvent
