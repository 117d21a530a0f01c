/*
 * Intersects a ray with a world-space ball by solving a quadratic for the nearer crossing, and
 * fills the hit only when that crossing is within range.
 */
#include "platform/anim/sphere_collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.hpp"

namespace engine {

float SphereCollider::worldRadius() const {
  const Vector3 s = transform() ? glm::abs(transform()->lossyScale()) : Vector3(1.0f);
  return std::abs(radius) * std::max({s.x, s.y, s.z});
}

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Transform* t = transform();
  if (!t || ray.direction == Vector3(0.0f)) return false;
  const Vector3 c = t->TransformPoint(center);
  const float r = worldRadius();
  const Vector3 oc = ray.origin - c;
  const float c2 = glm::dot(oc, oc) - r * r;
  if (c2 <= 0.0f) return false;  // the ray starts inside
  // The direction has unit length, so the quadratic needs no leading factor. Five units in front
  // of a ball of radius 1, c2 is 24, b is -5, disc is 1 and dist is 4.
  const float b = glm::dot(oc, ray.direction);
  if (b > 0.0f) return false;  // moving away
  const float disc = b * b - c2;
  if (disc < 0.0f) return false;
  const float dist = -b - std::sqrt(disc);
  if (dist < 0.0f || dist > maxDistance) return false;
  const Vector3 point = ray.GetPoint(dist);
  // A zero radius has no surface direction to divide out, so the normal faces back along the ray.
  const Vector3 n = r > 0.0f ? (point - c) / r : -ray.direction;
  FillHit(ray, dist, glm::normalize(n), hit);
  return true;
}

}  // namespace engine
