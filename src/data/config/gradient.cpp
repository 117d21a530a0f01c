/*
 * Blends between the first key at or after the given time and the key before it.
 */
#include "data/config/gradient.hpp"

namespace Tarsk {

glm::vec4 Gradient::Evaluate(float time) const {
  if (colorKeys.empty()) return {1.0f, 1.0f, 1.0f, 1.0f};
  if (time <= colorKeys.front().time) return colorKeys.front().color;
  for (std::size_t i = 1; i < colorKeys.size(); ++i) {
    const ColorKey& a = colorKeys[i - 1];
    const ColorKey& b = colorKeys[i];
    if (time <= b.time) {
      const float span = b.time - a.time;
      // Earlier keys have been passed, so t is above 0 and at most 1: between keys at 0.2 and 0.6,
      // time 0.3 gives 0.25.
      const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
      return a.color + (b.color - a.color) * t;
    }
  }
  return colorKeys.back().color;
}

}  // namespace Tarsk
