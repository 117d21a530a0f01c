/*
 * Blends the object's local position towards the sources' point plus offset, one driven axis at a
 * time.
 */
#include "platform/anim/position_constraint.hpp"

namespace engine {

void PositionConstraint::Apply() {
  Vector3 point;
  float strength = 0.0f;
  if (!SourcePoint(point, strength)) return;
  Transform* t = transform();
  const Vector3 wanted = point + translationOffset;
  const Vector3 wantedLocal = t->parent() ? t->parent()->InverseTransformPoint(wanted) : wanted;
  Vector3 local = t->localPosition();
  // With rest 2, wanted 10 and strength 0.25, a driven axis lands on 4.
  for (int i = 0; i < 3; ++i)
    if (HasAxis(translationAxis, i)) local[i] = glm::mix(translationAtRest[i], wantedLocal[i], strength);
  t->set_localPosition(local);
}

}  // namespace engine
