#pragma once

#include "services/tracking_event/analytic_event.hpp"
#include "services/tracking_event/i_game_play_tracking_source.hpp"

namespace Tarsk {
struct Game;
struct PlayerSecret;
struct DesignConfig;
struct GameConfig;
}  // namespace Tarsk

namespace Tarsk::TrackingEvent {

// Events about play. Each data source reads the field when it is set and otherwise the game's
// shared object; the game leaves the fields empty, tests fill them.
class Game : public AnalyticEvent {
 public:
  std::string Name() const override { return "GAME"; }

  Tarsk::Game* m_DataGame = nullptr;
  Tarsk::PlayerSecret* m_DataPlayer = nullptr;
  IGamePlayTrackingSource* m_DataGamePlay = nullptr;
  Tarsk::DesignConfig* m_DataDesign = nullptr;
  Tarsk::GameConfig* m_DataConfig = nullptr;

  Tarsk::Game* DataGame() const;
  Tarsk::PlayerSecret* DataPlayer() const;
  // Null while the battle has not registered itself.
  IGamePlayTrackingSource* DataGamePlay() const;
  Tarsk::DesignConfig* DataDesign() const;
  Tarsk::GameConfig* DataConfig() const;
};

}  // namespace Tarsk::TrackingEvent
