#pragma once

#include "services/tracking_event/level.hpp"

namespace Tarsk::TrackingEvent {

// The end of a level: the level set plus gold, streak, ship and side cannons.
class LevelResult : public Level {
 public:
  std::string Name() const override { return "LEVEL_RESULT"; }
  std::shared_ptr<AnalyticParams> GetParams() const override;
};

}  // namespace Tarsk::TrackingEvent
