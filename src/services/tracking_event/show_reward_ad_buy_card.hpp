#pragma once

#include "services/tracking_event/upgrade_level.hpp"

namespace Tarsk::TrackingEvent {

// A ship card paid with a rewarded advertisement.
class ShowRewardAdBuyCard : public UpgradeLevel {
 public:
  std::string Name() const override { return "show_reward_ad_buy_card"; }
};

}  // namespace Tarsk::TrackingEvent
