#pragma once

#include "platform/core/object.hpp"
#include "platform/core/ref.hpp"
#include "services/tracking_event/i_game_play_tracking_source.hpp"
#include "services/tracking_event/i_ship_choice_tracking_source.hpp"

namespace Tarsk::TrackingEvent {

// Where tracking events find the battle and the ship collection. The battle scene group and the
// ship collection controller register themselves here (with themselves as owner, so a destroyed
// one reads as absent); until they do, events report those values as 0.
class TrackingEventSources {
 public:
  // `owner` (may be null) is the scene object whose lifetime the source shares.
  static void SetGamePlay(IGamePlayTrackingSource* source, engine::Object* owner = nullptr);
  static void SetShipChoice(IShipChoiceTrackingSource* source, engine::Object* owner = nullptr);
  static IGamePlayTrackingSource* GamePlay();
  static IShipChoiceTrackingSource* ShipChoice();
  // Forgets both; for tests that build several games in one process.
  static void Clear();

 private:
  template <class T>
  struct Slot {
    T* source = nullptr;
    engine::Ref<engine::Object> owner;
    bool hasOwner = false;
    T* Get() const { return hasOwner && !owner ? nullptr : source; }
  };
  static Slot<IGamePlayTrackingSource>& GamePlaySlot();
  static Slot<IShipChoiceTrackingSource>& ShipChoiceSlot();
};

}  // namespace Tarsk::TrackingEvent
