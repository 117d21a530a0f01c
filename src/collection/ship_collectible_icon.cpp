/*
 * Gathers the child objects of the icon once, on first use, and switches on the one that belongs
 * to a ship id after switching off the rest.
 */
#include "collection/ship_collectible_icon.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"

namespace Tarsk {

const std::vector<engine::Ref<engine::GameObject>>& ShipCollectibleIcon::ListIcon() {
  if (!m_Gathered) {
    // The flag, not the list size, marks the gathering as done; children added later are not
    // picked up.
    m_Gathered = true;
    for (engine::Transform* child : transform()->children()) m_ListIcon.emplace_back(child->gameObject());
  }
  return m_ListIcon;
}

void ShipCollectibleIcon::SetShipIconById(int shipId) {
  const auto& icons = ListIcon();
  if (icons.empty()) return;
  for (const auto& icon : icons)
    if (engine::GameObject* go = icon.Get()) go->SetActive(false);
  // With 5 pictures, id 3 gives index 2, id 0 gives 0 and id 9 gives 4.
  const int at = std::clamp(shipId - 1, 0, static_cast<int>(icons.size()) - 1);
  if (engine::GameObject* go = icons[static_cast<size_t>(at)].Get()) go->SetActive(true);
}

}  // namespace Tarsk
