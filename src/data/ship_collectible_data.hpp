#pragma once

#include <cstdint>
#include <optional>

#include "data/config/ship_collectibles_entity.hpp"

namespace Tarsk {

// The player's progress with one collectible ship.
struct ShipCollectibleData {
  int id = 0;
  int level = 0;  // 0: not owned yet
  int progressCount = 0;
  int currentSideCannon = 0;

  std::int64_t MaxProgressCount() const;
  // One card: enough of them raise the level (a ship not owned yet becomes level 1).
  void AddProgressCard();
  void AddProgressCard(int count);
  bool IsCanUpgradeSideCannon();
  // The ship's catalogue row, looked up once by id and kept.
  const ShipCollectiblesEntity::Param& CurrentShipParam();
  std::int64_t CurrentShipAttack();
  std::int64_t CurrentShipHp();

  template <class V>
  void Visit(V& v) {
    v.Field("id", id);
    v.Field("level", level);
    v.Field("progressCount", progressCount);
    v.Field("currentSideCannon", currentSideCannon);
  }
  bool operator==(const ShipCollectibleData& o) const {
    return id == o.id && level == o.level && progressCount == o.progressCount &&
           currentSideCannon == o.currentSideCannon;
  }

 private:
  std::optional<ShipCollectiblesEntity::Param> m_Param;
};

}  // namespace Tarsk
