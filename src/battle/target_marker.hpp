#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"

namespace Tarsk {

// With more than one enemy afloat, a pin bobs over the one the ally aims at (the target the
// arrows change), just above its HP bar. Headless the pin stays hidden.
class TargetMarker : public engine::Behaviour {
  ENGINE_COMPONENT(TargetMarker)

 public:
  engine::Ref<engine::GameObject> pin;
  float height = 7.0f;  // over the HP bar, in world units
  float bob = 0.8f;

  void LateUpdate() override;
};

}  // namespace Tarsk
