#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "data/config/glm_json_codec.hpp"

namespace Tarsk {

// A colour gradient: colour keys at times in [0, 1], in ascending time order.
struct Gradient {
  struct ColorKey {
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    float time = 0.0f;

    template <class V>
    void Visit(V& v) {
      v.Field("color", color);
      v.Field("time", time);
    }
    friend bool operator==(const ColorKey&, const ColorKey&) = default;
  };

  std::vector<ColorKey> colorKeys;

  // The colour at `time`, blended linearly between the keys around it and held flat before the first
  // and after the last key. White without keys.
  glm::vec4 Evaluate(float time) const;

  template <class V>
  void Visit(V& v) {
    v.Field("colorKeys", colorKeys);
  }
  friend bool operator==(const Gradient&, const Gradient&) = default;
};

}  // namespace Tarsk
