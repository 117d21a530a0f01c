#pragma once

#include "services/tracking_event/upgrade_level.hpp"

namespace Tarsk::TrackingEvent {

// An upgrade card paid with a rewarded advertisement.
class ShowRewardAdBuyUpgrade : public UpgradeLevel {
 public:
  std::string Name() const override { return "show_reward_ad_buy_upgrade"; }
};

}  // namespace Tarsk::TrackingEvent
