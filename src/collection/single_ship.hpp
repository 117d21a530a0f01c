#pragma once

#include <string>

#include "data/config/ship_rarity.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"

namespace Tarsk {

// One ship model of the simple ship progress: its name, the template sailed at that level and
// its rarity. Its object is the model's picture on the progress panel.
class SingleShip : public engine::Behaviour {
  ENGINE_COMPONENT(SingleShip)

 public:
  std::string shipName;
  engine::Ref<engine::GameObject> shipModel;
  ShipRarity rareType = ShipRarity::Common;

  void OnCloned(const engine::CloneMap& map) override { shipModel = map.Remap(shipModel); }
};

}  // namespace Tarsk
