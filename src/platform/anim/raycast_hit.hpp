#pragma once

#include "platform/core/math.hpp"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a ray cast found. The pointers are for use at once, in the frame of the cast; keep a
// Ref if the collider is needed later.
struct RaycastHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};  // unit, facing the ray
  float distance = 0.0f;
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the collider's
  Rigidbody* rigidbody = nullptr;  // the body it belongs to, if any
};

}  // namespace engine
