/*
 * Builds a world rotation that aims at the source point, brings it into the parent's space, blends
 * it with the rest rotation by the strength and writes the whole local rotation or just the chosen
 * Euler components. Without a source point the object is left as it is.
 */
#include "platform/anim/aim_constraint.hpp"

#include "platform/core/scene.hpp"

namespace engine {
namespace {
// The smallest rotation taking unit vector `a` onto unit vector `b`.
Quaternion FromTo(const Vector3& a, const Vector3& b) {
  const float d = glm::dot(a, b);
  if (d > 0.999999f) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  // Opposite vectors fix no turning axis and make 1 + d vanish, so this takes half a turn about an
  // axis perpendicular to `a`, using up when `a` lies along right.
  if (d < -0.999999f) {
    Vector3 side = glm::cross(axis::kRight, a);
    if (glm::length(side) < 1e-6f) side = glm::cross(axis::kUp, a);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(side));
  }
  const Vector3 c = glm::cross(a, b);
  // This is the half-angle quaternion before scaling: for a 90 degree turn, w is 1 and the cross
  // product has length 1, which normalizes to cos 45 = sin 45 = 0.707.
  return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}
}  // namespace

void AimConstraint::Apply() {
  Vector3 point;
  float strength = 0.0f;
  if (!SourcePoint(point, strength)) return;
  Transform* t = transform();
  const Vector3 position = t->position();
  const Vector3 dir = point - position;
  if (glm::length(dir) < 1e-6f || glm::length(aimVector) < 1e-6f) return;

  Quaternion aimed;
  if (worldUpType == WorldUpType::None) {
    const Quaternion current = t->rotation();
    // The turn is measured in world space, so it goes to the left of the present rotation.
    aimed = FromTo(glm::normalize(current * aimVector), glm::normalize(dir)) * current;
  } else {
    Vector3 up = axis::kUp;
    const Transform* upObject = worldUpObject.Get();
    switch (worldUpType) {
      case WorldUpType::ObjectUp:
        // Without an object, up stays +Y.
        if (upObject) up = upObject->position() - position;
        break;
      case WorldUpType::ObjectRotationUp:
        up = upObject ? upObject->rotation() * worldUpVector : worldUpVector;
        break;
      case WorldUpType::Vector:
        up = worldUpVector;
        break;
      default:
        break;
    }
    // The rotation taking (aim, up) of the object onto (dir, world up).
    aimed = LookRotation(dir, up) * glm::inverse(LookRotation(aimVector, upVector));
  }
  // Multiplied on the right, so the offset turns about the axes of the already aimed object.
  aimed = glm::normalize(aimed * Euler(rotationOffset));

  const Quaternion local = t->parent() ? glm::inverse(t->parent()->rotation()) * aimed : aimed;
  const Quaternion blended = glm::slerp(Euler(rotationAtRest), glm::normalize(local), strength);
  if (rotationAxis == Axes::All) {
    t->set_localRotation(blended);
    return;
  }
  Vector3 euler = t->localEulerAngles();
  const Vector3 target = ToEuler(blended);
  for (int i = 0; i < 3; ++i)
    if (HasAxis(rotationAxis, i)) euler[i] = target[i];
  t->set_localEulerAngles(euler);
}

void AimConstraint::OnCloned(const CloneMap& map) {
  Constraint::OnCloned(map);
  worldUpObject = map.Remap(worldUpObject);
}

}  // namespace engine
