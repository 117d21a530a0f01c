#pragma once

#include <glm/vec2.hpp>

#include "data/config/glm_json_codec.hpp"

namespace Tarsk {

// The enemy shot-strength range (minimum, maximum) in force from `level` on.
struct PowerByLevel {
  int level = 0;
  glm::vec2 minMax{0.0f, 0.0f};

  template <class V>
  void Visit(V& v) {
    v.Field("level", level);
    v.Field("minMax", minMax);
  }
  friend bool operator==(const PowerByLevel&, const PowerByLevel&) = default;
};

}  // namespace Tarsk
