/*
 * Builds the level-end parameters on top of Level's, from the game's counters, the player's record
 * and the battle source when one is registered.
 */
#include "services/tracking_event/level_result.hpp"

#include "data/game.hpp"
#include "data/player_secret.hpp"

namespace Tarsk::TrackingEvent {

std::shared_ptr<AnalyticParams> LevelResult::GetParams() const {
  auto params = Level::GetParams();
  const Tarsk::Game& game = *DataGame();
  const Tarsk::PlayerSecret& player = *DataPlayer();
  (*params)["gold"] = game.goldCollect;
  (*params)["highest_streak"] = game.bestStreakThisLevel;
  (*params)["ship_id"] = player.currentShipId;
  (*params)["ship_level"] = ShipLevel(player, player.currentShipId);
  IGamePlayTrackingSource* gamePlay = DataGamePlay();
  (*params)["ally_shots"] = gamePlay ? gamePlay->AllyFireTurnCount() : 0;
  // The player's own side cannon value applies only without a ship collection. With one, the
  // current ship's entry replaces it: a player value of 3 and an entry of 1 send 1, and no entry
  // sends 0, not 3.
  int sideGun = player.sideCannon.IntValue();
  if (game.isHaveShipCollection) {
    sideGun = 0;
    if (player.shipCollectibleDictionary) {
      auto it = player.shipCollectibleDictionary->find(player.currentShipId);
      if (it != player.shipCollectibleDictionary->end()) sideGun = it->second.currentSideCannon;
    }
  }
  (*params)["ally_sidegun_level"] = sideGun;
  return params;
}

}  // namespace Tarsk::TrackingEvent
