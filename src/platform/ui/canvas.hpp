#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {

// The root of a screen-space overlay UI tree. Its rectangle is the whole screen in canvas
// units (screen pixels divided by the scale factor, which a CanvasScaler on the same
// object supplies). Canvases are drawn and hit in sortingOrder, higher on top.
class Canvas : public Behaviour {
  ENGINE_COMPONENT(Canvas)

 public:
  int sortingOrder = 0;
  // A canvas nested in another one uses its own sortingOrder only with this set; otherwise
  // it draws as part of its parent canvas.
  bool overrideSorting = false;

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The canvas's size in its own units.
  Vector2 size() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The sorting order its elements draw with: its own when it is a root or overrides the
  // parent's, else that of the nearest canvas above that does.
  int effectiveSortingOrder() const;

  // Layout of a root canvas: the screen, centred on its pivot.
  RectTransform::Placement RootPlacement() const;
};

}  // namespace engine
