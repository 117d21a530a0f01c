#pragma once

#include "framework/event_receivers.hpp"
#include "framework/pool.hpp"
#include "platform/core/behaviour.hpp"

namespace Tarsk {

// Bonuses for testing added to one side's ships: the ally's by Ship.SetDamage and
// SetHitPoint, the enemies' likewise (and their hit points when the level sets them up).
struct CheatShip {
  int addDamage = 0;
  int addHitPoint = 0;

  template <class V>
  void Visit(V& v) {
    v.Field("addDamage", addDamage);
    v.Field("addHitPoint", addHitPoint);
  }
};

// The scene's cheat group: fixed bonuses a developer sets in the scene (or in the run-time
// inspector); all zero in a normal build.
struct Cheat : public engine::Behaviour, public IGroup {
  ENGINE_COMPONENT(Cheat)

 public:
  float powerBarSpeed = 1.0f;  // kept for the console; the game does not read it
  CheatShip shipAlly;
  CheatShip shipEnemy;

  void LocateGroup() override { Pool::Set<Cheat>(this); }

  template <class V>
  void Visit(V& v) {
    v.Field("powerBarSpeed", powerBarSpeed);
    v.Field("shipAlly", shipAlly);
    v.Field("shipEnemy", shipEnemy);
  }
};

}  // namespace Tarsk
