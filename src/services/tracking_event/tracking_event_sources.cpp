/*
 * Keeps the two registrations in function-local statics, so each slot is built on first use and
 * does not depend on initialisation order between source files. A setter replaces a slot's fields
 * together, and a getter applies the slot's owner check.
 */
#include "services/tracking_event/tracking_event_sources.hpp"

namespace Tarsk::TrackingEvent {

TrackingEventSources::Slot<IGamePlayTrackingSource>& TrackingEventSources::GamePlaySlot() {
  static Slot<IGamePlayTrackingSource> slot;
  return slot;
}

TrackingEventSources::Slot<IShipChoiceTrackingSource>& TrackingEventSources::ShipChoiceSlot() {
  static Slot<IShipChoiceTrackingSource> slot;
  return slot;
}

void TrackingEventSources::SetGamePlay(IGamePlayTrackingSource* source, engine::Object* owner) {
  auto& slot = GamePlaySlot();
  slot.source = source;
  slot.owner = engine::Ref<engine::Object>(owner);
  // Kept beside the Ref because an empty Ref alone cannot tell "no owner was given", which still
  // yields the source, from "the owner is gone", which yields null.
  slot.hasOwner = owner != nullptr;
}

void TrackingEventSources::SetShipChoice(IShipChoiceTrackingSource* source, engine::Object* owner) {
  auto& slot = ShipChoiceSlot();
  slot.source = source;
  slot.owner = engine::Ref<engine::Object>(owner);
  slot.hasOwner = owner != nullptr;
}

IGamePlayTrackingSource* TrackingEventSources::GamePlay() { return GamePlaySlot().Get(); }
IShipChoiceTrackingSource* TrackingEventSources::ShipChoice() { return ShipChoiceSlot().Get(); }

void TrackingEventSources::Clear() {
  SetGamePlay(nullptr);
  SetShipChoice(nullptr);
}

}  // namespace Tarsk::TrackingEvent
