#pragma once

namespace Tarsk {

// An enemy's strength against the level's curves, and how often it may use each skill.
struct EnemyPower {
  float damageScale = 0.0f;
  float hpScale = 0.0f;
  int doubleShootAmount = 0;
  int blockDamageAmount = 0;
  int reviveAmount = 0;

  template <class V>
  void Visit(V& v) {
    v.Field("damageScale", damageScale);
    v.Field("hpScale", hpScale);
    v.Field("doubleShootAmount", doubleShootAmount);
    v.Field("blockDamageAmount", blockDamageAmount);
    v.Field("reviveAmount", reviveAmount);
  }
  friend bool operator==(const EnemyPower&, const EnemyPower&) = default;
};

}  // namespace Tarsk
