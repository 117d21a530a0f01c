#pragma once

#include "services/tracking_event/i_ship_choice_tracking_source.hpp"
#include "services/tracking_event/upgrade_level_collection.hpp"

namespace Tarsk::TrackingEvent {

// A choose-one ship popup: the level set plus id, rarity and level of the left (normal) and
// right (advertisement) card.
class CollectionChooseOne : public UpgradeLevelCollection {
 public:
  std::string Name() const override { return "COLLECTION_CHOOSE_ONE"; }
  std::shared_ptr<AnalyticParams> GetParams() const override;

  // Read when set, otherwise the registered ship collection.
  IShipChoiceTrackingSource* m_DataShipChoice = nullptr;
  IShipChoiceTrackingSource* DataShipChoice() const;
};

}  // namespace Tarsk::TrackingEvent
