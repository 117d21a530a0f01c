/*
 * Decides whether to offer a side cannon upgrade; the shorter overloads supply the player's
 * current level and a generator, then pass on to the last one.
 */
#include "data/config/side_cannon_config.hpp"

#include "data/player_secret.hpp"
#include "framework/pool.hpp"
#include "framework/utils/random_pro.hpp"

namespace Tarsk {

bool SideCannonConfig::IsShowUpgradeSideCannonByRandom(int currentCount) const {
  // The draw is only needed past the two fixed answers; don't seed a generator for nothing.
  if (currentCount == 0 || currentCount == countMax) return currentCount == 0;
  RandomPro random;
  return IsShowUpgradeSideCannonByRandom(currentCount, random);
}

bool SideCannonConfig::IsShowUpgradeSideCannonByRandom() const {
  return IsShowUpgradeSideCannonByRandom(Pool::Get<PlayerSecret>()->sideCannon.level);
}

bool SideCannonConfig::IsShowUpgradeSideCannonByRandom(int currentCount, RandomPro& random) const {
  if (currentCount == 0) return true;
  if (currentCount == countMax) return false;
  const long long index = static_cast<long long>(currentCount) - 1;
  if (index < 0 || index >= static_cast<long long>(showUpgradeRatio.size())) return false;
  // Entry 0 belongs to count 1. An entry of 30 accepts draws up to 30, so larger entries show the
  // upgrade more often.
  return showUpgradeRatio[static_cast<std::size_t>(index)] >= random.Range(0.0f, 100.0f);
}

}  // namespace Tarsk
