#pragma once

#include "battle/damage_type.hpp"

namespace Tarsk {

// What one hit carries.
struct Damage {
  int value = 0;
  DamageType type = DamageType::Normal;

  Damage() = default;
  Damage(int v, DamageType t) : value(v), type(t) {}
};

}  // namespace Tarsk
