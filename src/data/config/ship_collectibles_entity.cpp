/*
 * Computes attack and hit points at a level. percentPerLevel picks the growth rule for both, so a
 * positive value leaves increaseAtk and increaseHp unused.
 */
#include "data/config/ship_collectibles_entity.hpp"

#include "data/formula_controller.hpp"

namespace Tarsk {

std::int64_t ShipCollectiblesEntity::Param::GetAtkValueAtLevel(int level) const {
  if (percentPerLevel > 0.0f) return FormulaController::GetPowerValueAtLevel(baseAtk, percentPerLevel, level);
  return FormulaController::GetAddValueAtLevel(baseAtk, increaseAtk, level);
}

std::int64_t ShipCollectiblesEntity::Param::GetHpValueAtLevel(int level) const {
  if (percentPerLevel > 0.0f) return FormulaController::GetPowerValueAtLevel(baseHp, percentPerLevel, level);
  return FormulaController::GetAddValueAtLevel(baseHp, increaseHp, level);
}

}  // namespace Tarsk
