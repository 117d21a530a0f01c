#pragma once

#include <string>

#include "platform/anim/renderer.hpp"
#include "platform/core/math.hpp"

namespace engine {

// A line of text placed in the world (damage numbers, ship plates). With `billboard` it turns
// to face the camera; otherwise it lies in its object's X-Y plane.
class WorldText : public Renderer {
  ENGINE_COMPONENT(WorldText)

 public:
  enum class Alignment { Left, Center, Right };

  std::string text;
  float fontSize = 1.0f;  // height of a line in world units at scale 1
  Color color{1.0f};
  Alignment alignment = Alignment::Center;
  bool billboard = false;
};

}  // namespace engine
