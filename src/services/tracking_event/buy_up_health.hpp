#pragma once

#include "services/tracking_event/upgrade_level.hpp"

namespace Tarsk::TrackingEvent {

// A hit-point upgrade bought with gold.
class BuyUpHealth : public UpgradeLevel {
 public:
  std::string Name() const override { return "buy_up_health"; }
};

}  // namespace Tarsk::TrackingEvent
