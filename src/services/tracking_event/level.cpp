/*
 * Adds the player's level to the base parameters and looks up ship levels for derived events.
 */
#include "services/tracking_event/level.hpp"

#include "data/player_secret.hpp"

namespace Tarsk::TrackingEvent {

std::shared_ptr<AnalyticParams> Level::GetParams() const {
  auto params = Game::GetParams();
  (*params)["level"] = DataPlayer()->levelGame;
  return params;
}

int Level::ShipLevel(const Tarsk::PlayerSecret& player, int shipId) {
  // A record without a dictionary counts as owning no ships.
  if (!player.shipCollectibleDictionary) return 0;
  auto it = player.shipCollectibleDictionary->find(shipId);
  return it == player.shipCollectibleDictionary->end() ? 0 : it->second.level;
}

}  // namespace Tarsk::TrackingEvent
