#pragma once

#include <glm/vec2.hpp>
#include <string_view>

namespace Tarsk {

class LogHelper {
 public:
  // Three log lines: the label, "x: " with x, "y: " with y.
  static void Log(float x, float y, std::string_view label);
  static void Log(const glm::vec2& point, std::string_view label) { Log(point.x, point.y, label); }
};

}  // namespace Tarsk
