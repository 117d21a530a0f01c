#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/json/json_record.hpp"

namespace engine::json {

// Vectors and colours are plain arrays in the asset files: [x, y], [x, y, z], [r, g, b, a].
template <glm::length_t L, glm::qualifier Q>
struct JsonCodec<glm::vec<L, float, Q>> {
  using Vec = glm::vec<L, float, Q>;
  static std::vector<float> Encode(const Vec& v) {
    std::vector<float> out(static_cast<std::size_t>(L));
    for (glm::length_t i = 0; i < L; ++i) out[static_cast<std::size_t>(i)] = v[i];
    return out;
  }
  // Any other length is a mistake in the file, never padded or cut.
  static bool Decode(const std::vector<float>& proxy, Vec& out) {
    if (proxy.size() != static_cast<std::size_t>(L)) return false;
    for (glm::length_t i = 0; i < L; ++i) out[i] = proxy[static_cast<std::size_t>(i)];
    return true;
  }
};

}  // namespace engine::json
