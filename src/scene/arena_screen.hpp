#pragma once

#include "platform/core/scene.hpp"
#include "ui/ui_group.hpp"

namespace skarrow::scene {

// The arena's views on the battle screen: the entry button of the start screen and the back
// button of a fight, the popup with the bar of wins, the three opponents, the countdown, the
// refresh and the gift, and the home panel of a fight with the player's editable name.
class ArenaScreen {
 public:
  static void Build(engine::Scene& scene, Tarsk::UIGroup& ui);
};

}  // namespace skarrow::scene
