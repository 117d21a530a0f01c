#pragma once

#include "services/tracking_event/upgrade_level.hpp"

namespace Tarsk::TrackingEvent {

// One more hidden card paid with a rewarded advertisement.
class ShowRewardAdChooseOneMoreShip : public UpgradeLevel {
 public:
  std::string Name() const override { return "show_reward_ad_choose_more_ship"; }
};

}  // namespace Tarsk::TrackingEvent
