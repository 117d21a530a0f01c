#pragma once

#include <vector>

#include "data/config/multi_ship_stat_percentage.hpp"

namespace Tarsk {

// How many enemies each level has and how the level's strength is shared among them.
struct MultiShipData {
  std::vector<int> shipCountFixedLevel;       // levels 1, 2, 3, ... up to its length
  std::vector<int> shipCountAfterFixedLevel;  // repeats in a cycle after the fixed list
  std::vector<MultiShipStatPercentage> listStatFor2Enemy;
  std::vector<MultiShipStatPercentage> listStatFor3Enemy;
  std::vector<MultiShipStatPercentage> listStatFor4Enemy;

  // One ship with the whole level: 100 % hit points, damage and gold, normal size.
  static const MultiShipStatPercentage default1EnemyStat;

  // Levels below 1 count as level 1. A table without a cycle gives 1 after its fixed list (the loader
  // rejects such a table; this only keeps a hand-built one from dividing by zero).
  int ShipCountByLevel(int level) const;

  // The share tables for `shipCount` enemies; any count other than 2, 3 or 4 gets a list holding only
  // default1EnemyStat. An empty table (rejected by the loader) gets equal full shares so that callers
  // always have an entry with one share per ship.
  const std::vector<MultiShipStatPercentage>& MultiShipDataByShipCount(int shipCount) const;

  template <class V>
  void Visit(V& v) {
    v.Field("shipCountFixedLevel", shipCountFixedLevel);
    v.Field("shipCountAfterFixedLevel", shipCountAfterFixedLevel);
    v.Field("listStatFor2Enemy", listStatFor2Enemy);
    v.Field("listStatFor3Enemy", listStatFor3Enemy);
    v.Field("listStatFor4Enemy", listStatFor4Enemy);
  }
  friend bool operator==(const MultiShipData&, const MultiShipData&) = default;
};

}  // namespace Tarsk
