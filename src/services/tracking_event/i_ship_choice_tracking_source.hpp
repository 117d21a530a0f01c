#pragma once

namespace Tarsk::TrackingEvent {

// The two ships a choose-one popup offers, as the ship collection controller holds them: the
// normal card on the left, the card paid with an advertisement on the right.
class IShipChoiceTrackingSource {
 public:
  virtual ~IShipChoiceTrackingSource() = default;
  virtual int CurrentShipIdNormal() = 0;
  virtual int CurrentShipIdWatchAds() = 0;
};

}  // namespace Tarsk::TrackingEvent
