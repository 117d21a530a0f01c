#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"

namespace Tarsk {

// Spins its object about an axis (decorations, the radar, flags). Only seen, so it stands
// still where nothing is drawn.
class AutoRotate : public engine::Behaviour {
  ENGINE_COMPONENT(AutoRotate)

 public:
  engine::Vector3 direction = engine::axis::kForward;
  float speed = 100.0f;  // degrees per second
  bool isTimeScale = true;

  void Update() override;
};

}  // namespace Tarsk
