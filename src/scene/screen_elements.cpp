/*
 * Creates the objects that screens are laid out from and leaves their behaviour to the caller.
 * Element and Stretch make the bare rectangles; Label and the two button makers build on Element
 * and add text, pictures and a Button component. Objects come into being in call order, parent
 * before child.
 */
#include "scene/screen_elements.hpp"

#include "platform/ui/rect_transform.hpp"

namespace skarrow::scene::screen_elements {

using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

GameObject* Element(engine::Scene& scene, const std::string& name, Transform* parent, Vector2 anchor,
                    Vector2 offset, Vector2 size) {
  GameObject* go = scene.CreateGameObject(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  // With both anchors on one point the rectangle does not grow with its parent, so sizeDelta is
  // its full size.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = offset;
  rt->sizeDelta = size;
  return go;
}

GameObject* Stretch(engine::Scene& scene, const std::string& name, Transform* parent) {
  GameObject* go = scene.CreateGameObject(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = {0.0f, 0.0f};
  rt->anchorMax = {1.0f, 1.0f};
  // The anchors sit on the parent's opposite corners, so a zero sizeDelta means exactly the
  // parent's size.
  rt->sizeDelta = {0.0f, 0.0f};
  return go;
}

engine::Text* Label(engine::Scene& scene, const std::string& name, Transform* parent, Vector2 anchor,
                    Vector2 offset, Vector2 size, const std::string& text, float fontSize,
                    const engine::Color& color) {
  auto* t = Element(scene, name, parent, anchor, offset, size)->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

engine::Image* Picture(GameObject* go, const std::string& sprite, const engine::Color& color,
                       bool catchesTouches) {
  auto* img = go->AddComponent<engine::Image>();
  img->sprite = sprite;
  img->color = color;
  img->raycastTarget = catchesTouches;
  return img;
}

engine::Button* PillButton(engine::Scene& scene, const std::string& name, Transform* parent, Vector2 anchor,
                           Vector2 offset, Vector2 size, const std::string& label, float fontSize,
                           const engine::Color& color, engine::Text** labelOut) {
  GameObject* go = Element(scene, name, parent, anchor, offset, size);
  engine::Image* back = Picture(go, "button", color);
  auto* button = go->AddComponent<engine::Button>();
  // The background must exist first, as the button takes it as its target graphic.
  button->targetGraphic = back;
  engine::Text* text =
      Label(scene, "Label", go->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, size, label, fontSize);
  // Callers that never change the label pass null and nothing is written.
  if (labelOut) *labelOut = text;
  return button;
}

engine::Button* IconButton(engine::Scene& scene, const std::string& name, Transform* parent, Vector2 anchor,
                           Vector2 offset, Vector2 size, const std::string& icon,
                           const engine::Color& color) {
  GameObject* go = Element(scene, name, parent, anchor, offset, size);
  engine::Image* back = Picture(go, "button", color);
  auto* button = go->AddComponent<engine::Button>();
  button->targetGraphic = back;
  // The icon takes 62% of each side: a 100 by 100 button gets a 62 by 62 icon. It ignores touches,
  // so they land on the background.
  GameObject* mark = Element(scene, "Icon", go->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, size * 0.62f);
  Picture(mark, icon, kWhite, false);
  return button;
}

}  // namespace skarrow::scene::screen_elements
