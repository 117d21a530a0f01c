#pragma once

#include "platform/core/scene.hpp"
#include "ui/ui_group.hpp"

namespace skarrow::scene {

// The battle screen on a 1080x1920 reference canvas: level and gold, "TAP TO PLAY" and the
// start screens (see `StartScreen`), the aiming hints, the upgrade bar above the banner, the
// shot's praise, the HUD bars, both game-over designs and the coin burst, with the event
// system and the full-screen touch catcher.
class BattleScreen {
 public:
  static Tarsk::UIGroup* Build(engine::Scene& scene, engine::Transform* sceneRoot);
};

}  // namespace skarrow::scene
