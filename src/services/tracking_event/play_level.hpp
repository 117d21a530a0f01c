#pragma once

#include "data/player_secret.hpp"
#include "services/tracking_event/upgrade_level.hpp"

namespace Tarsk::TrackingEvent {

// A level started; "time" counts this level's starts, this one included.
class PlayLevel : public UpgradeLevel {
 public:
  std::string Name() const override { return "play_level"; }
  std::shared_ptr<AnalyticParams> GetParams() const override {
    auto params = UpgradeLevel::GetParams();
    (*params)["time"] = DataPlayer()->GetCountPlayLevel(DataPlayer()->levelGame);
    return params;
  }
};

}  // namespace Tarsk::TrackingEvent
