/*
 * Converts a total upgrade count into a ship level and a level back into the total it needs,
 * without any state of its own.
 */
#include "data/config/simple_progress_config.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/player_secret.hpp"

namespace Tarsk {

// With 4 upgrades, steps of 1 and 2 are paid and the 1 left over cannot pay 3, so the level is 3.
// Zero and negative counts give level 1.
int SimpleProgressConfig::GetLevelShip(int countUpgrade) {
  int level = 1;
  long long left = countUpgrade;
  // Each step costs one more than the one before: 1, 2, 3, ...
  while (left > 0 && left >= level) {
    left -= level;
    ++level;
  }
  return level;
}

int SimpleProgressConfig::GetTotalRequireToLevel(int level) {
  // 1 + 2 + ... + (level - 1), saturated so that absurd levels cannot overflow.
  const long long n = static_cast<long long>(level) - 1;
  const long long total = n > 0 ? n * (n + 1) / 2 : 0;
  // The lower bound makes level 1 and anything below it return 1 instead of 0; level 4 gives 3 * 4
  // / 2 = 6.
  return static_cast<int>(std::clamp<long long>(total, 1, std::numeric_limits<int>::max()));
}

int SimpleProgressConfig::GetCurrentUpgradeOnLevel(int level, int countUpgrade) {
  const long long rest = static_cast<long long>(countUpgrade) - GetTotalRequireToLevel(level);
  return static_cast<int>(
      std::clamp<long long>(rest, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int SimpleProgressConfig::GetCurrentUpgradeOnLevel(const PlayerSecret& playerData) {
  return GetCurrentUpgradeOnLevel(playerData.shipLevel, playerData.GetAllUpgradeCount());
}

}  // namespace Tarsk
