/*
 * Answers how many enemies a level has and which strength shares that number of ships can use.
 * Callers take the count from ShipCountByLevel and pass it to MultiShipDataByShipCount, whose
 * references point either into this object or to function statics.
 */
#include "data/config/multi_ship_data.hpp"

#include <array>

#include "platform/log/log.hpp"

namespace Tarsk {

namespace {

// Each ship gets the full 100 percent, not a split of it, so three ships carry three times the
// level's strength.
MultiShipStatPercentage FullShares(int shipCount) {
  MultiShipStatPercentage stat;
  stat.listShip.assign(static_cast<std::size_t>(shipCount), {100.0f, 100.0f, 100.0f, ShipSize::Normal});
  return stat;
}

}  // namespace

const MultiShipStatPercentage MultiShipData::default1EnemyStat = FullShares(1);

int MultiShipData::ShipCountByLevel(int level) const {
  if (level < 1) level = 1;
  const auto fixedCount = static_cast<long long>(shipCountFixedLevel.size());
  if (level <= fixedCount) return shipCountFixedLevel[static_cast<std::size_t>(level - 1)];
  if (shipCountAfterFixedLevel.empty()) {
    engine::Log::Error("MultiShipData: shipCountAfterFixedLevel is empty");
    return 1;
  }
  const auto cycle = static_cast<long long>(shipCountAfterFixedLevel.size());
  // With 3 fixed entries and a cycle of 2, level 4 gives index 0, level 5 index 1 and level 6
  // index 0 again.
  return shipCountAfterFixedLevel[static_cast<std::size_t>((level - fixedCount - 1) % cycle)];
}

const std::vector<MultiShipStatPercentage>& MultiShipData::MultiShipDataByShipCount(int shipCount) const {
  static const std::vector<MultiShipStatPercentage> kSingle{default1EnemyStat};
  static const std::array<std::vector<MultiShipStatPercentage>, 3> kFallback{
      std::vector{FullShares(2)}, std::vector{FullShares(3)}, std::vector{FullShares(4)}};
  const std::vector<MultiShipStatPercentage>* list = nullptr;
  switch (shipCount) {
    case 2:
      list = &listStatFor2Enemy;
      break;
    case 3:
      list = &listStatFor3Enemy;
      break;
    case 4:
      list = &listStatFor4Enemy;
      break;
    default:
      return kSingle;
  }
  if (list->empty()) {
    engine::Log::Errorf("MultiShipData: no strength shares for {} enemies", shipCount);
    // Other counts have already returned, so the index stays within 0 to 2.
    return kFallback[static_cast<std::size_t>(shipCount - 2)];
  }
  return *list;
}

}  // namespace Tarsk
