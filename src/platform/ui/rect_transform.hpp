#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"

namespace engine {

// 2D layout of a UI element inside its parent's rectangle: anchors (fractions of the
// parent), a pivot, the position of the pivot relative to the anchors, and a size.
class RectTransform : public Component {
  ENGINE_COMPONENT(RectTransform)

 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};

  void SetAnchoredY(float y) { anchoredPosition.y = y; }
};

}  // namespace engine
