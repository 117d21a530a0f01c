/*
 * Works out a canvas's scale, size and sorting order by walking up the transform parents on each
 * call. Nothing is cached, so a reparented canvas or resized screen shows in the next result.
 * Nested canvases take their scale from the root, which reads it from its own scaler.
 */
#include "platform/ui/canvas.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/ui/canvas_scaler.hpp"

namespace engine {

namespace {

// The walk starts at the parent, so a canvas never finds itself; null means it is a root.
Canvas* ParentCanvas(const Canvas& c) {
  for (Transform* t = c.transform()->parent(); t; t = t->parent())
    if (auto* p = t->gameObject()->GetComponent<Canvas>()) return p;
  return nullptr;
}

}  // namespace

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) {
    // A nested canvas shares its root's units.
    Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    return root ? root->scaleFactor() : 1.0f;
  }
  auto* scaler = gameObject()->GetComponent<CanvasScaler>();
  return scaler && scaler->enabled() ? scaler->currentScaleFactor() : 1.0f;
}

Vector2 Canvas::size() const {
  if (!isRootCanvas()) {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    return rt ? rt->rect().size() : RectTransform::PlacementOf(*gameObject()).rect.size();
  }
  // The factor must be non-zero here, which the scaler's fallback to 1 ensures.
  const float f = scaleFactor();
  return {static_cast<float>(Screen::width()) / f, static_cast<float>(Screen::height()) / f};
}

bool Canvas::isRootCanvas() const { return ParentCanvas(*this) == nullptr; }

Canvas* Canvas::rootCanvas() {
  Canvas* c = this;
  while (Canvas* p = ParentCanvas(*c)) c = p;
  return c;
}

int Canvas::effectiveSortingOrder() const {
  const Canvas* c = this;
  while (!c->overrideSorting) {
    const Canvas* p = ParentCanvas(*c);
    if (!p) break;
    c = p;
  }
  return c->sortingOrder;
}

RectTransform::Placement Canvas::RootPlacement() const {
  const float f = scaleFactor();
  const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  const Vector2 units = screen / f;
  RectTransform::Placement p;
  // The rectangle is centred on zero: a 1080 x 1920 screen at factor 2 gives 540 x 960 units
  // starting at (-270, -480), with origin (540, 960) in pixels.
  p.rect = {-units.x * 0.5f, -units.y * 0.5f, units.x, units.y};
  p.origin = screen * 0.5f;
  p.scale = {f, f};
  return p;
}

}  // namespace engine
