#pragma once

#include "services/tracking_event/upgrade_level.hpp"

namespace Tarsk::TrackingEvent {

// The upgrade-card popup's advertisement card taken.
class ShowRewardAdChooseUpgrade : public UpgradeLevel {
 public:
  std::string Name() const override { return "show_reward_ad_choose_upgrade"; }
};

}  // namespace Tarsk::TrackingEvent
