/*
 * Finds the data behind an event when it is asked for: a field set on the event wins, otherwise
 * Pool or, for the battle, TrackingEventSources answers. Nothing found is stored in the event.
 */
#include "services/tracking_event/game.hpp"

#include "data/config/design_config.hpp"
#include "data/config/game_config.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/pool.hpp"
#include "services/tracking_event/tracking_event_sources.hpp"

namespace Tarsk::TrackingEvent {

// The Tarsk:: prefix matters: inside this class plain Game names the event itself.
Tarsk::Game* Game::DataGame() const { return m_DataGame ? m_DataGame : Pool::Get<Tarsk::Game>(); }

Tarsk::PlayerSecret* Game::DataPlayer() const {
  return m_DataPlayer ? m_DataPlayer : Pool::Get<Tarsk::PlayerSecret>();
}

IGamePlayTrackingSource* Game::DataGamePlay() const {
  return m_DataGamePlay ? m_DataGamePlay : TrackingEventSources::GamePlay();
}

Tarsk::DesignConfig* Game::DataDesign() const {
  return m_DataDesign ? m_DataDesign : Pool::Get<Tarsk::DesignConfig>();
}

Tarsk::GameConfig* Game::DataConfig() const {
  return m_DataConfig ? m_DataConfig : Pool::Get<Tarsk::GameConfig>();
}

}  // namespace Tarsk::TrackingEvent
