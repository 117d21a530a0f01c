#pragma once

#include "platform/anim/axes.hpp"
#include "platform/anim/constraint.hpp"

namespace engine {

// Keeps its object at the sources' weighted position plus a world offset, on the axes it
// drives (of the object's parent space); the other axes are left to whoever moves them.
class PositionConstraint : public Constraint {
  ENGINE_COMPONENT(PositionConstraint)

 public:
  Vector3 translationOffset{0.0f};  // world units, added to the sources' point
  Vector3 translationAtRest{0.0f};  // local position where the weight fades the constraint out
  Axes translationAxis = Axes::All;

 protected:
  void Apply() override;
};

}  // namespace engine
