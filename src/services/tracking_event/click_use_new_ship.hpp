#pragma once

#include "services/tracking_event/collection_choose_one.hpp"

namespace Tarsk::TrackingEvent {

// The player switched to the new ship.
class ClickUseNewShip : public CollectionChooseOne {
 public:
  std::string Name() const override { return "click_use_new_ship"; }
};

}  // namespace Tarsk::TrackingEvent
