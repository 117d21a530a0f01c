#pragma once

namespace Tarsk::TrackingEvent {

// What the level-result events read from the battle: the battle scene group answers it once it
// registers itself with TrackingEventSources. Each answer is 0 when the ship is not there.
class IGamePlayTrackingSource {
 public:
  virtual ~IGamePlayTrackingSource() = default;
  // How many volleys the ally ship has fired this level.
  virtual int AllyFireTurnCount() = 0;
  virtual int AllyCurrentHp() = 0;
  // The enemy the ally is fighting now.
  virtual int EnemyCurrentHp() = 0;
};

}  // namespace Tarsk::TrackingEvent
