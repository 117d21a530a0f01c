/*
 * Adds the player's side cannon level to the upgrade event's parameters, read when GetParams runs,
 * so a level raised before that call is sent as the new one.
 */
#pragma once

#include "data/player_secret.hpp"
#include "services/tracking_event/upgrade_level.hpp"

namespace Tarsk::TrackingEvent {

// A side cannon paid with a rewarded advertisement.
class ShowRewardAdBuySideCannon : public UpgradeLevel {
 public:
  std::string Name() const override { return "show_reward_ad_buy_side_cannon"; }
  std::shared_ptr<AnalyticParams> GetParams() const override {
    auto params = UpgradeLevel::GetParams();
    (*params)["side_cannon"] = DataPlayer()->sideCannon.level;
    return params;
  }
};

}  // namespace Tarsk::TrackingEvent
