#pragma once

#include "services/tracking_event/upgrade_level.hpp"

namespace Tarsk::TrackingEvent {

// The choose-one ship popup's advertisement card taken.
class ShowRewardAdChooseCardShip : public UpgradeLevel {
 public:
  std::string Name() const override { return "show_reward_ad_choose_card_ship"; }
};

}  // namespace Tarsk::TrackingEvent
