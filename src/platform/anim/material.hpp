#pragma once

#include <string>

#include "platform/core/math.hpp"

namespace engine {

// How a surface is drawn: the renderer's flat-shaded, vertex-coloured look tinted by `color`.
// A value type; ship skins are lists of these.
struct Material {
  std::string name;
  Color color{1.0f};

  friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace engine
