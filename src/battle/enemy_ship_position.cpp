/*
 * Collects the children of the holder that matches the enemy count into a list, built on the first
 * request and reused afterwards.
 */
#include "battle/enemy_ship_position.hpp"

#include "platform/core/game_object.hpp"

namespace Tarsk {

std::vector<engine::Ref<engine::Transform>>& EnemyShipPosition::Cached(int child) {
  auto& list = child == 1 ? ListPosition3Ship : child == 2 ? ListPosition4Ship : ListPosition2Ship;
  if (!m_Built[child]) {
    // Marked before the child check, so a missing holder gives an empty list and is not looked up
    // again.
    m_Built[child] = true;
    list.clear();
    engine::Transform* root = transform();
    if (child < root->childCount()) {
      engine::Transform* holder = root->GetChild(child);
      for (int i = 0; i < holder->childCount(); ++i) list.emplace_back(holder->GetChild(i));
    }
  }
  return list;
}

const std::vector<engine::Ref<engine::Transform>>& EnemyShipPosition::GetListPositionByShipCount(
    int shipCount) {
  return Cached(shipCount == 3 ? 1 : shipCount == 4 ? 2 : 0);
}

}  // namespace Tarsk
