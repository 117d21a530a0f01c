#pragma once

#include "services/tracking_event/upgrade_level.hpp"

namespace Tarsk::TrackingEvent {

// An attack upgrade bought with gold.
class BuyUpDamage : public UpgradeLevel {
 public:
  std::string Name() const override { return "buy_up_damage"; }
};

}  // namespace Tarsk::TrackingEvent
