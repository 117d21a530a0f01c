#pragma once

#include "data/game.hpp"
#include "services/tracking_event/upgrade_level.hpp"

namespace Tarsk::TrackingEvent {

// The level's gold tripled with a rewarded advertisement; "win" tells a won level.
class ShowRewardAdXMoney : public UpgradeLevel {
 public:
  std::string Name() const override { return "show_reward_ad_x_money"; }
  std::shared_ptr<AnalyticParams> GetParams() const override {
    auto params = UpgradeLevel::GetParams();
    (*params)["win"] = DataGame()->isWinLevel;
    return params;
  }
};

}  // namespace Tarsk::TrackingEvent
