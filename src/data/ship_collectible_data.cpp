#include "data/ship_collectible_data.hpp"

#include "data/config/game_config.hpp"
#include "data/formula_controller.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/pool.hpp"

namespace Tarsk {

std::int64_t ShipCollectibleData::MaxProgressCount() const {
  return FormulaController::CardRequireUpgradeLevel(static_cast<std::int64_t>(level) + 1);
}

void ShipCollectibleData::AddProgressCard() {
  progressCount += 1;
  if (progressCount >= FormulaController::CardRequireUpgradeLevel(static_cast<std::int64_t>(level) + 1)) {
    level += 1;
    progressCount = 0;
  }
}

void ShipCollectibleData::AddProgressCard(int count) {
  for (int i = 0; i < count; ++i) AddProgressCard();
}

const ShipCollectiblesEntity::Param& ShipCollectibleData::CurrentShipParam() {
  if (!m_Param) {
    if (GameConfig* config = Pool::Get<GameConfig>())
      m_Param = config->GetShipCollectParam(id);
    else
      m_Param = ShipCollectiblesEntity::Param{};
  }
  return *m_Param;
}

bool ShipCollectibleData::IsCanUpgradeSideCannon() {
  const int maxSideGun = CurrentShipParam().maxSideGun;
  return level > 0 && maxSideGun > 0 && currentSideCannon < maxSideGun;
}

namespace {
// The ship's stat at its level is taken as a 32-bit integer, and the upgrade added in
// 32-bit arithmetic (wrapping like the game always has, but without undefined behaviour).
std::int64_t CombineStat(std::int64_t shipStat, int upgradeValue, bool hybrid, bool collection) {
  const auto stat32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(shipStat));
  if (hybrid)
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(stat32) +
                                     static_cast<std::uint32_t>(upgradeValue));
  if (collection) return stat32;
  return upgradeValue;
}
}  // namespace

std::int64_t ShipCollectibleData::CurrentShipAttack() {
  const Game* game = Pool::Get<Game>();
  PlayerSecret* player = Pool::Get<PlayerSecret>();
  return CombineStat(CurrentShipParam().GetAtkValueAtLevel(level), player->upgradeAttack.IntValue(),
                     game->isHaveHybridCollection, game->isHaveShipCollection);
}

std::int64_t ShipCollectibleData::CurrentShipHp() {
  const Game* game = Pool::Get<Game>();
  PlayerSecret* player = Pool::Get<PlayerSecret>();
  return CombineStat(CurrentShipParam().GetHpValueAtLevel(level), player->upgradeHP.IntValue(),
                     game->isHaveHybridCollection, game->isHaveShipCollection);
}

}  // namespace Tarsk
