#pragma once

#include "platform/core/math.hpp"

namespace engine {

// What the event system delivers to the component a press reached. The press goes to the
// first enabled component with this interface on the hit object or above it; the click
// comes on release, only when the pointer is still over the same component.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(Vector2 screenPoint) {}
  virtual void OnPointerUp(Vector2 screenPoint) {}
  virtual void OnPointerClick(Vector2 screenPoint) {}
};

}  // namespace engine
