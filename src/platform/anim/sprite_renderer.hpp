#pragma once

#include <string>

#include "platform/anim/renderer.hpp"
#include "platform/core/math.hpp"

namespace engine {

// A flat picture in the world: a named sprite, tinted, `size` world units across at scale 1,
// centred on its object and facing its -Z like the engines players know.
class SpriteRenderer : public Renderer {
  ENGINE_COMPONENT(SpriteRenderer)

 public:
  std::string sprite;
  Color color{1.0f};
  bool flipX = false;
  bool flipY = false;
  Vector2 size{1.0f, 1.0f};
  // Drawn over the scene's geometry, after it: a sight or an aim marker that must show even
  // where it stands inside or behind the ship it marks.
  bool onTop = false;
};

}  // namespace engine
