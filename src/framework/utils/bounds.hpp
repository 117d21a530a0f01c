#pragma once

#include <glm/vec3.hpp>

namespace engine {

// An axis-aligned box given by its centre and full size, as the engines players know describe it.
struct Bounds {
  glm::vec3 center{0.f};
  glm::vec3 size{0.f};

  glm::vec3 Extents() const { return size * 0.5f; }
  glm::vec3 Min() const { return center - Extents(); }
  glm::vec3 Max() const { return center + Extents(); }

  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return {(min + max) * 0.5f, max - min};
  }
};

}  // namespace engine
