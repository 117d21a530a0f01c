#pragma once

#include <glm/vec4.hpp>

#include "data/config/glm_json_codec.hpp"

namespace Tarsk {

// A colour scheme of the scenery, kept for the artists; the game does not read it.
struct ColorPreset {
  glm::vec4 sky{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 cloud{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 dark{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 floor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 edge{1.0f, 1.0f, 1.0f, 1.0f};

  template <class V>
  void Visit(V& v) {
    v.Field("sky", sky);
    v.Field("cloud", cloud);
    v.Field("dark", dark);
    v.Field("floor", floor);
    v.Field("edge", edge);
  }
  friend bool operator==(const ColorPreset&, const ColorPreset&) = default;
};

}  // namespace Tarsk
