#include "platform/anim/box_collider.hpp"

#include <cmath>
#include <limits>

#include "platform/core/transform.hpp"

namespace engine {

Vector3 BoxCollider::worldHalfExtents() const {
  const Vector3 scale = transform() ? transform()->lossyScale() : Vector3(1.0f);
  return glm::abs(scale * size) * 0.5f;
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Transform* t = transform();
  if (!t || ray.direction == Vector3(0.0f)) return false;
  const Quaternion rot = t->rotation();
  const Quaternion inv = glm::conjugate(rot);
  const Vector3 half = worldHalfExtents();
  // In the box's own frame the box is axis-aligned at the origin; rotation keeps distances.
  const Vector3 o = inv * (ray.origin - t->TransformPoint(center));
  const Vector3 d = inv * ray.direction;

  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(o[i]) > half[i]) return false;  // parallel and outside this slab
      continue;
    }
    float t1 = (-half[i] - o[i]) / d[i];
    float t2 = (half[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
      sign = d[i] > 0.0f ? -1.0f : 1.0f;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  // Behind the origin, or the origin is inside the box.
  if (axis < 0 || tNear < 0.0f || tNear > maxDistance) return false;
  Vector3 n(0.0f);
  n[axis] = sign;
  FillHit(ray, tNear, glm::normalize(rot * n), hit);
  return true;
}

}  // namespace engine
