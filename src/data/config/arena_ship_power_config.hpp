#pragma once

#include "data/config/arena_ship_power.hpp"

namespace Tarsk {

// One arena opponent slot: its power class and the range its stats are scaled by.
struct ArenaShipPowerConfig {
  ArenaShipPower powerType = ArenaShipPower::Weak;
  float minScale = 0.0f;
  float maxScale = 0.0f;

  // Uniform in [minScale, maxScale] (engine random).
  float TrueScale() const;

  template <class V>
  void Visit(V& v) {
    v.Field("powerType", powerType);
    v.Field("minScale", minScale);
    v.Field("maxScale", maxScale);
  }
  friend bool operator==(const ArenaShipPowerConfig&, const ArenaShipPowerConfig&) = default;
};

}  // namespace Tarsk
