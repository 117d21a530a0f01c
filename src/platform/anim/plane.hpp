#pragma once

#include <cmath>

#include "platform/anim/ray.hpp"
#include "platform/core/math.hpp"

namespace engine {

// An infinite plane: the points p with dot(normal, p) + distance = 0.
class Plane {
 public:
  Plane() = default;
  Plane(const Vector3& inNormal, const Vector3& inPoint) {
    const float len = glm::length(inNormal);
    m_Normal = len > 0.0f ? inNormal / len : Vector3(0.0f, 1.0f, 0.0f);
    m_Distance = -glm::dot(m_Normal, inPoint);
  }

  const Vector3& normal() const { return m_Normal; }
  float distance() const { return m_Distance; }

  float GetDistanceToPoint(const Vector3& p) const { return glm::dot(m_Normal, p) + m_Distance; }
  bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }
  Vector3 ClosestPointOnPlane(const Vector3& p) const { return p - m_Normal * GetDistanceToPoint(p); }

  // True when the ray meets the plane in front of its origin; `enter` is the distance along
  // the ray (negative when the plane is behind, 0 when the ray runs parallel to it).
  bool Raycast(const Ray& ray, float& enter) const {
    const float denom = glm::dot(m_Normal, ray.direction);
    if (std::abs(denom) < 1e-7f) {
      enter = 0.0f;
      return false;
    }
    enter = -GetDistanceToPoint(ray.origin) / denom;
    return enter > 0.0f;
  }

 private:
  Vector3 m_Normal{0.0f, 1.0f, 0.0f};
  float m_Distance = 0.0f;
};

}  // namespace engine
