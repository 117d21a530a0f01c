#pragma once

#include "services/tracking_event/level_result.hpp"

namespace Tarsk::TrackingEvent {

// A lost level; "health" is what the enemy in the fight has left.
class Lost : public LevelResult {
 public:
  std::string Name() const override { return "lost"; }
  std::shared_ptr<AnalyticParams> GetParams() const override {
    auto params = LevelResult::GetParams();
    IGamePlayTrackingSource* gamePlay = DataGamePlay();
    (*params)["health"] = gamePlay ? gamePlay->EnemyCurrentHp() : 0;
    return params;
  }
};

}  // namespace Tarsk::TrackingEvent
