#pragma once

#include "services/tracking_event/collection_choose_one.hpp"

namespace Tarsk::TrackingEvent {

// The player kept the ship in use.
class ClickUseOldShip : public CollectionChooseOne {
 public:
  std::string Name() const override { return "click_use_old_ship"; }
};

}  // namespace Tarsk::TrackingEvent
