#pragma once

#include <vector>

#include "data/config/ship_size.hpp"

namespace Tarsk {

// The strength shares of the enemies of one level, one entry per ship in spawn order.
struct MultiShipStatPercentage {
  // One ship's share, in percent of the level's hit points, damage and gold.
  struct Param {
    float hp = 0.0f;
    float damage = 0.0f;
    float gold = 0.0f;
    ShipSize shipSize = ShipSize::Normal;

    float HpScale() const { return hp / 100.0f; }
    float DamageScale() const { return damage / 100.0f; }

    template <class V>
    void Visit(V& v) {
      v.Field("hp", hp);
      v.Field("damage", damage);
      v.Field("gold", gold);
      v.Field("shipSize", shipSize);
    }
    friend bool operator==(const Param&, const Param&) = default;
  };

  std::vector<Param> listShip;

  template <class V>
  void Visit(V& v) {
    v.Field("listShip", listShip);
  }
  friend bool operator==(const MultiShipStatPercentage&, const MultiShipStatPercentage&) = default;
};

}  // namespace Tarsk
