#pragma once

#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"

namespace Tarsk {

// The ship pictures of a card: child k is ship id k + 1; one is shown at a time.
class ShipCollectibleIcon : public engine::Behaviour {
  ENGINE_COMPONENT(ShipCollectibleIcon)

 public:
  ShipCollectibleIcon() = default;
  // A copy gathers its own pictures.
  ShipCollectibleIcon(const ShipCollectibleIcon& o) : engine::Behaviour(o) {}

  // An id outside the list shows the nearest picture.
  void SetShipIconById(int shipId);
  const std::vector<engine::Ref<engine::GameObject>>& ListIcon();

 private:
  std::vector<engine::Ref<engine::GameObject>> m_ListIcon;
  bool m_Gathered = false;
};

}  // namespace Tarsk
