#pragma once

#include "platform/anim/axes.hpp"
#include "platform/anim/constraint.hpp"

namespace engine {

// Turns its object so that its aim vector points at the sources' weighted position, with its
// up vector as close as it can get to the world-up reference.
class AimConstraint : public Constraint {
  ENGINE_COMPONENT(AimConstraint)

 public:
  enum class WorldUpType {
    SceneUp,           // +Y
    ObjectUp,          // towards worldUpObject
    ObjectRotationUp,  // worldUpVector turned by worldUpObject's rotation
    Vector,            // worldUpVector
    None               // no up: the smallest turn from the present rotation
  };

  Vector3 aimVector{0.0f, 0.0f, 1.0f};  // local
  Vector3 upVector{0.0f, 1.0f, 0.0f};   // local
  WorldUpType worldUpType = WorldUpType::SceneUp;
  Vector3 worldUpVector{0.0f, 1.0f, 0.0f};
  Ref<Transform> worldUpObject;
  Vector3 rotationOffset{0.0f};  // Euler degrees, turned after aiming
  Vector3 rotationAtRest{0.0f};  // local Euler degrees where the weight fades the constraint out
  // Local Euler components driven; the others keep their present values.
  Axes rotationAxis = Axes::All;

  void OnCloned(const CloneMap& map) override;

 protected:
  void Apply() override;
};

}  // namespace engine
