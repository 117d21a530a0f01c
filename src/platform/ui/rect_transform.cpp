/*
 * Finds where a UI element lies on screen by recursing up the Transform chain. Each element takes
 * the Placement of its nearest laid-out ancestor and applies its own anchors, pivot and scale to
 * it, until a root Canvas or the bare screen ends the climb. Rectangle, corners, scale and point
 * conversion all derive from that one result, so they agree, and each query walks the chain
 * afresh.
 */
#include "platform/ui/rect_transform.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/ui/canvas.hpp"

namespace engine {

namespace {

using Placement = RectTransform::Placement;

Canvas* AsRootCanvas(const GameObject& go) {
  auto* c = go.GetComponent<Canvas>();
  return c && c->isRootCanvas() ? c : nullptr;
}

// Layout without any canvas: the screen in pixels, pivot at its centre.
Placement ScreenPlacement() {
  const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  Placement p;
  // On a 1080 x 1920 screen the rect starts at (-540, -960) and the origin is (540, 960), so local
  // (-540, -960) lands on pixel (0, 0).
  p.rect = {-screen.x * 0.5f, -screen.y * 0.5f, screen.x, screen.y};
  p.origin = screen * 0.5f;
  return p;
}

Placement ParentPlacement(const GameObject& go) {
  for (Transform* t = go.transform()->parent(); t; t = t->parent()) {
    const GameObject& p = *t->gameObject();
    // Tested before the RectTransform: an object with both is placed by its canvas.
    if (Canvas* c = AsRootCanvas(p)) return c->RootPlacement();
    if (auto* r = p.GetComponent<RectTransform>()) return r->ComputePlacement();
  }
  return ScreenPlacement();
}

}  // namespace

Placement RectTransform::ComputePlacement() const {
  const GameObject& go = *gameObject();
  if (Canvas* c = AsRootCanvas(go)) return c->RootPlacement();
  const Placement parent = ParentPlacement(go);
  // A 1000-wide parent with anchors 0 and 1 and sizeDelta -40 gives 960. Equal anchors cancel the
  // parent's share, leaving sizeDelta as the size.
  const Vector2 size = parent.rect.size() * (anchorMax - anchorMin) + sizeDelta;
  const Vector2 pivotInParent = PivotIn(parent.rect);
  const Vector3 localScale = go.transform()->localScale();

  Placement p;
  p.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  // Only the parent's scale moves the pivot; the element's own scale acts around it.
  p.origin = parent.origin + parent.scale * pivotInParent;
  p.scale = parent.scale * Vector2{localScale.x, localScale.y};
  return p;
}

Placement RectTransform::PlacementOf(const GameObject& go) {
  if (auto* r = go.GetComponent<RectTransform>()) return r->ComputePlacement();
  if (Canvas* c = AsRootCanvas(go)) return c->RootPlacement();
  // A plain holder takes its parent's layout as it is.
  return ParentPlacement(go);
}

Vector2 RectTransform::PivotIn(const Rect& parent) const {
  const Vector2 parentSize = parent.size();
  return parent.min() + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot) + anchoredPosition;
}

Vector2 RectTransform::localPosition() const {
  if (AsRootCanvas(*gameObject())) return {0.0f, 0.0f};
  return PivotIn(ParentPlacement(*gameObject()).rect);
}

Rect RectTransform::rect() const { return ComputePlacement().rect; }

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
  const Placement p = ComputePlacement();
  const Vector2 lo = p.origin + p.scale * p.rect.min();
  const Vector2 hi = p.origin + p.scale * p.rect.max();
  return {Vector2{lo.x, lo.y}, Vector2{lo.x, hi.y}, Vector2{hi.x, hi.y}, Vector2{hi.x, lo.y}};
}

Rect RectTransform::screenRect() const {
  const auto corners = GetWorldCorners();
  return Rect::FromCorners(corners[0], corners[2]);
}

Vector2 RectTransform::screenScale() const { return ComputePlacement().scale; }

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screenPoint) const {
  const Placement p = ComputePlacement();
  const Vector2 d = screenPoint - p.origin;
  // An axis scaled to zero has no inverse, so it yields 0 instead of dividing by zero.
  return {p.scale.x != 0.0f ? d.x / p.scale.x : 0.0f, p.scale.y != 0.0f ? d.y / p.scale.y : 0.0f};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int a = axis == Axis::Horizontal ? 0 : 1;
  const Vector2 parentSize = ParentPlacement(*gameObject()).rect.size();
  // Solves ComputePlacement's size formula for sizeDelta: size 300 in a 1000-wide parent with
  // anchors 0 and 1 gives -700.
  sizeDelta[a] = size - parentSize[a] * (anchorMax[a] - anchorMin[a]);
}

void RectTransform::StretchToParent() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  anchoredPosition = {0.0f, 0.0f};
  sizeDelta = {0.0f, 0.0f};
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // Climbs past the first canvas found, so the topmost one wins over nested ones.
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

}  // namespace engine
