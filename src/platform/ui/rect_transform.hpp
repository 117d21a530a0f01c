#pragma once

#include <array>

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/rect.hpp"

namespace engine {

class Canvas;

// 2D layout of a UI element inside its parent's rectangle: anchors (fractions of the
// parent), a pivot, the position of the pivot relative to the anchors, and a size.
//
// Layout is computed on demand from the parent chain up to the root Canvas, so nothing
// goes stale when a parent moves. The Transform's local scale (x, y) scales the element
// about its pivot; rotation is not part of UI layout. Parents without a RectTransform are
// passed through; an element with no Canvas above it lays out in the screen's pixels.
class RectTransform : public Component {
  ENGINE_COMPONENT(RectTransform)

 public:
  enum class Axis { Horizontal, Vertical };

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};

  void SetAnchoredX(float x) { anchoredPosition.x = x; }
  void SetAnchoredY(float y) { anchoredPosition.y = y; }
  // Sets the size along one axis whatever the anchors (a stretched axis changes sizeDelta
  // by what the parent already gives).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors and size covering the parent exactly.
  void StretchToParent();

  // The element's rectangle in its own units, relative to its pivot.
  Rect rect() const;
  // Where its pivot sits in the parent's units, measured from the parent's pivot.
  Vector2 localPosition() const;
  // Bottom-left, top-left, top-right, bottom-right, in screen pixels (origin bottom-left).
  std::array<Vector2, 4> GetWorldCorners() const;
  Rect screenRect() const;
  bool Contains(Vector2 screenPoint) const { return screenRect().Contains(screenPoint); }
  // Screen pixels per local unit (canvas scale times every local scale on the way).
  Vector2 screenScale() const;
  // A screen point in this element's local units (relative to its pivot).
  Vector2 ScreenToLocalPoint(Vector2 screenPoint) const;

  // The root canvas this element lays out in; null when there is none.
  Canvas* rootCanvas() const;

  // Where an element's local space sits on screen: screen = origin + scale * local.
  struct Placement {
    Rect rect;          // local units, relative to the pivot
    Vector2 origin{0};  // screen position of the pivot
    Vector2 scale{1};   // screen pixels per local unit
  };
  Placement ComputePlacement() const;
  // The same for any object: its own RectTransform, or the one it passes through to.
  static Placement PlacementOf(const GameObject& go);

 private:
  Vector2 PivotIn(const Rect& parent) const;
};

}  // namespace engine
