#pragma once

#include <memory>

#include "platform/anim/animator_controller.hpp"

namespace skarrow::scene {

// The animation controllers the ship templates share: the hull (idle sway, hit, sinking,
// the boss's sinking and return), the gunner (fires on "attack") and the crew (cheers on "win").
// Each clip that a ship waits for raises one event.
class ShipAnimations {
 public:
  static constexpr float kSinkSeconds = 3.0f;
  static constexpr float kBossSinkSeconds = 4.0f;
  static constexpr float kGunnerFireAt = 0.35f;

  static std::shared_ptr<const engine::AnimatorController> Hull();
  static std::shared_ptr<const engine::AnimatorController> Gunner();
  static std::shared_ptr<const engine::AnimatorController> Crew();
};

}  // namespace skarrow::scene
