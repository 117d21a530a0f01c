#pragma once

#include "platform/anim/camera.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

// The box of the world object that a UI element floats over (a ship under its HP bar), in the
// element's own local space. With it the window never lets the object's own masts and hull
// hide the element, and keeps the element on the screen while the object's middle is in view,
// even where its anchor has gone past an edge (the top of a tall ship seen from close by).
class WorldElementBounds : public Component {
  ENGINE_COMPONENT(WorldElementBounds)

 public:
  Vector3 center{0.0f};
  Vector3 size{0.0f};

  // How far nearer the camera than the element's anchor the object reaches, along the view
  // direction (0 when all of it lies beyond the anchor).
  float NearReach(const Camera& camera) const;
  // Whether the box's middle is in front of the camera and inside its `width` x `height` pixels.
  bool MiddleInView(const Camera& camera, int width, int height) const;
};

}  // namespace engine
