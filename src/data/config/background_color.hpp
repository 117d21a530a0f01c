#pragma once

#include <glm/vec4.hpp>

#include "data/config/glm_json_codec.hpp"
#include "data/config/gradient.hpp"

namespace Tarsk {

// One sky: the gradient drawn behind the scene and the colour the camera clears to.
struct BackgroundColor {
  Gradient gradient;
  glm::vec4 camColor{0.0f, 0.0f, 0.0f, 1.0f};

  template <class V>
  void Visit(V& v) {
    v.Field("gradient", gradient);
    v.Field("camColor", camColor);
  }
  friend bool operator==(const BackgroundColor&, const BackgroundColor&) = default;
};

}  // namespace Tarsk
