#pragma once

#include "platform/core/object.hpp"
#include "services/services_controller.hpp"
#include "services/tracking_event/i_game_play_tracking_source.hpp"

namespace skarrow::scene {

// Connects the battle to analytics: the level milestones of the battle flow become tracking
// events, and the events read the ships' numbers from the battle scene group.
class BattleTracking : public Tarsk::TrackingEvent::IGamePlayTrackingSource {
 public:
  // Installs both directions for as long as `owner` lives.
  static void Install(Tarsk::ServicesController* services, engine::Object* owner);

  int AllyFireTurnCount() override;
  int AllyCurrentHp() override;
  int EnemyCurrentHp() override;
};

}  // namespace skarrow::scene
