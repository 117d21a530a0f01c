#pragma once

#include <algorithm>

#include "platform/core/math.hpp"

namespace engine {

// An axis-aligned rectangle: the corner with the smallest coordinates and a size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // Edges included, so two touching rectangles both claim the shared edge.
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

  // The rectangle spanning two corners in any order (a negative scale flips them).
  static Rect FromCorners(Vector2 a, Vector2 b) {
    const Vector2 lo = glm::min(a, b);
    const Vector2 hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
};

}  // namespace engine
