#pragma once

namespace Tarsk {

// Coefficients kept with the design data; the game does not read them.
struct ShipPowerConfig {
  int a = 0;
  int b = 0;
  int c = 0;

  template <class V>
  void Visit(V& v) {
    v.Field("a", a);
    v.Field("b", b);
    v.Field("c", c);
  }
  friend bool operator==(const ShipPowerConfig&, const ShipPowerConfig&) = default;
};

}  // namespace Tarsk
