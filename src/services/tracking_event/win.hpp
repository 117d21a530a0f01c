#pragma once

#include "services/tracking_event/level_result.hpp"

namespace Tarsk::TrackingEvent {

// A won level; "health" is what the ally has left.
class Win : public LevelResult {
 public:
  std::string Name() const override { return "win"; }
  std::shared_ptr<AnalyticParams> GetParams() const override {
    auto params = LevelResult::GetParams();
    IGamePlayTrackingSource* gamePlay = DataGamePlay();
    (*params)["health"] = gamePlay ? gamePlay->AllyCurrentHp() : 0;
    return params;
  }
};

}  // namespace Tarsk::TrackingEvent
