#pragma once

#include "data/config/enemy_power.hpp"

namespace Tarsk {

// The boss's strength on a boss level.
struct BossPowerData {
  EnemyPower power;

  // An ordinary enemy: the level's own values, no skills.
  static EnemyPower NormalEnemyPower() { return EnemyPower{1.0f, 1.0f, 0, 0, 0}; }
  static EnemyPower CloneNoSkill(const EnemyPower& source) {
    return EnemyPower{source.damageScale, source.hpScale, 0, 0, 0};
  }

  template <class V>
  void Visit(V& v) {
    v.Field("power", power);
  }
  friend bool operator==(const BossPowerData&, const BossPowerData&) = default;
};

}  // namespace Tarsk
