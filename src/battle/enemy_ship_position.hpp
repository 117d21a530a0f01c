#pragma once

#include <vector>

#include "framework/base_behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/transform.hpp"

namespace Tarsk {

// Enemy spawn points: children 0, 1 and 2 hold the points for 2, 3 and 4 enemies, in order.
class EnemyShipPosition : public BaseBehaviour {
  ENGINE_COMPONENT(EnemyShipPosition)

 public:
  EnemyShipPosition() = default;
  EnemyShipPosition(const EnemyShipPosition& o) : BaseBehaviour(o) {}

  // Child 1 for 3 ships, child 2 for 4, child 0 for any other count; built once.
  const std::vector<engine::Ref<engine::Transform>>& GetListPositionByShipCount(int shipCount);

 private:
  std::vector<engine::Ref<engine::Transform>>& Cached(int child);

  std::vector<engine::Ref<engine::Transform>> ListPosition2Ship;
  std::vector<engine::Ref<engine::Transform>> ListPosition3Ship;
  std::vector<engine::Ref<engine::Transform>> ListPosition4Ship;
  bool m_Built[3] = {false, false, false};
};

}  // namespace Tarsk
