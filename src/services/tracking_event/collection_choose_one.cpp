/*
 * Adds both cards of a ship choice to the inherited parameters. The choice source gives the two
 * ids, and each id then finds its rarity in the config and its level in the player's record.
 */
#include "services/tracking_event/collection_choose_one.hpp"

#include "data/config/game_config.hpp"
#include "data/player_secret.hpp"
#include "services/tracking_event/tracking_event_sources.hpp"

namespace Tarsk::TrackingEvent {

IShipChoiceTrackingSource* CollectionChooseOne::DataShipChoice() const {
  return m_DataShipChoice ? m_DataShipChoice : TrackingEventSources::ShipChoice();
}

std::shared_ptr<AnalyticParams> CollectionChooseOne::GetParams() const {
  auto params = UpgradeLevelCollection::GetParams();
  IShipChoiceTrackingSource* choice = DataShipChoice();
  // Without a source both ids are 0 and the lookups below still run, so the same keys are filled;
  // the tier is then what the config returns for ship 0.
  const int left = choice ? choice->CurrentShipIdNormal() : 0;
  const int right = choice ? choice->CurrentShipIdWatchAds() : 0;
  Tarsk::GameConfig& config = *DataConfig();
  const Tarsk::PlayerSecret& player = *DataPlayer();
  (*params)["card_left_id"] = left;
  (*params)["card_right_id"] = right;
  (*params)["card_left_tier"] = static_cast<int>(config.GetShipCollectParam(left).rarity);
  (*params)["card_right_tier"] = static_cast<int>(config.GetShipCollectParam(right).rarity);
  (*params)["card_left_level"] = ShipLevel(player, left);
  (*params)["card_right_level"] = ShipLevel(player, right);
  return params;
}

}  // namespace Tarsk::TrackingEvent
