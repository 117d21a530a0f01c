/*
 * Applies the player record to the run state: it decides whether ad-paid upgrades are open, sets
 * the enemy and gold curves, and answers whether a side cannon upgrade may be offered. The shorter
 * overloads fetch their records from Pool and hand them to the overloads that do the work.
 */
#include "data/game.hpp"

#include <algorithm>
#include <limits>

#include "data/config/side_cannon_config.hpp"
#include "data/player_secret.hpp"
#include "framework/pool.hpp"

namespace Tarsk {

void Game::ResetUpgradebyAds() { ResetUpgradebyAds(*Pool::Get<PlayerSecret>()); }

void Game::ResetUpgradebyAds(const PlayerSecret& playerData) {
  const bool available = isUpgradeByAds && playerData.levelGame > 1;
  isCanUpgradeAttackByAds = available;
  isCanUpgradeHPByAds = available;
  isCanBuyUpgradeByAds = available;
}

void Game::SetLevel(const PlayerSecret& playerData) {
  // Summed in 64 bits so that a huge offset cannot overflow; SetLevel itself refuses negative levels.
  const long long sum = static_cast<long long>(playerData.levelGame) + playerData.levelOffset;
  const int enemyLevel = static_cast<int>(
      std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  // Level 12 with offset -3 puts both enemy curves at 9 and goldWin at 12.
  enemyAttack.SetLevel(enemyLevel);
  enemyHP.SetLevel(enemyLevel);
  goldWin.SetLevel(playerData.levelGame);
}

bool Game::IsCanUpgradeSideCannon() const {
  return IsCanUpgradeSideCannon(*Pool::Get<PlayerSecret>(), *Pool::Get<SideCannonConfig>());
}

bool Game::IsCanUpgradeSideCannon(const PlayerSecret& playerData, const SideCannonConfig& config) const {
  if (!isAllySideCannon) return false;
  if (isHaveShipCollection) return false;
  if (playerData.sideCannon.level >= config.countMax) return false;
  // One progress gate applies: shipLevel or upgradeHP.level must reach 4. With both switches off
  // there is no such gate.
  if (isAllyHpUpgradeShip) {
    if (isSimpleShipProgress && playerData.shipLevel < 4) return false;
    if (!isSimpleShipProgress && playerData.upgradeHP.level < 4) return false;
  } else if (isSimpleShipProgress && playerData.shipLevel < 4) {
    return false;
  }
  if (countBuySideCannon > 0) return false;
  // Asked last, so config decides only once the gates above have passed.
  return config.IsShowUpgradeSideCannonByRandom(playerData.sideCannon.level);
}

}  // namespace Tarsk
