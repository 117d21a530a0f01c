#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "data/config/power_by_level.hpp"
#include "data/upgrade_item.hpp"

namespace Tarsk {

// The design table: the ally's upgrade tracks, the enemy curves, the gold curve and a few ratios.
struct DesignConfig {
  float goldAtStart = 0.0f;
  UpgradeItem goldWin;
  float goldLoseRatio = 0.0f;
  float powerBarSpeed = 0.0f;
  float allyMinDamageRatio = 0.0f;
  UpgradeItem allyAttack;
  UpgradeItem allyHitPoint;
  float enemyMinPower = 0.0f;
  float enemyMaxPower = 0.0f;
  UpgradeItem enemyAttack;
  UpgradeItem enemyHitPoint;
  std::vector<PowerByLevel> enemyPowerByLevel;  // ascending by level
  float enemyMissRatio = 0.0f;

  // (minimum, maximum) strength of an enemy shot at `level`: the last entry that has started by then,
  // else the default range.
  glm::vec2 GetEnemyPowerMinMax(int level) const;

  template <class V>
  void Visit(V& v) {
    v.Field("goldAtStart", goldAtStart);
    v.Field("goldWin", goldWin);
    v.Field("goldLoseRatio", goldLoseRatio);
    v.Field("powerBarSpeed", powerBarSpeed);
    v.Field("allyMinDamageRatio", allyMinDamageRatio);
    v.Field("allyAttack", allyAttack);
    v.Field("allyHitPoint", allyHitPoint);
    v.Field("enemyMinPower", enemyMinPower);
    v.Field("enemyMaxPower", enemyMaxPower);
    v.Field("enemyAttack", enemyAttack);
    v.Field("enemyHitPoint", enemyHitPoint);
    v.Field("enemyPowerByLevel", enemyPowerByLevel);
    v.Field("enemyMissRatio", enemyMissRatio);
  }
  friend bool operator==(const DesignConfig&, const DesignConfig&) = default;
};

}  // namespace Tarsk
