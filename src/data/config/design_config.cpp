/*
 * Walks the ascending table from its end, so the first entry at or below the level wins.
 */
#include "data/config/design_config.hpp"

namespace Tarsk {

glm::vec2 DesignConfig::GetEnemyPowerMinMax(int level) const {
  for (auto it = enemyPowerByLevel.rbegin(); it != enemyPowerByLevel.rend(); ++it) {
    if (it->level <= level) return it->minMax;
  }
  return {enemyMinPower, enemyMaxPower};
}

}  // namespace Tarsk
