#pragma once

#include "platform/core/math.hpp"

namespace engine {

// A half-line from `origin` along a unit `direction`.
struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};

  Ray() = default;
  // The direction is normalised; a zero direction stays zero and hits nothing.
  Ray(const Vector3& o, const Vector3& d) : origin(o) {
    const float len = glm::length(d);
    direction = len > 0.0f ? d / len : Vector3(0.0f);
  }

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
