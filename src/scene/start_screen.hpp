#pragma once

#include "platform/core/scene.hpp"
#include "ui/ui_group.hpp"

namespace skarrow::scene {

// The start of a level beyond "TAP TO PLAY": the fight button, and the newer start screen
// (its own fight button, the shop / buy-card / collection bar, the middle collection button
// and the white filler under the banner). Also lets the battle show and hide that screen
// around a ship change.
class StartScreen {
 public:
  static void Build(engine::Scene& scene, Tarsk::UIGroup* ui, engine::Transform* root);
};

}  // namespace skarrow::scene
