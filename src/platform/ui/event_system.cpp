#include "platform/ui/event_system.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/core/safe_call.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "platform/log/log.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/pointer_handler.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {

namespace {

std::vector<Ref<EventSystem>>& Registry() {
  static std::vector<Ref<EventSystem>> systems;
  return systems;
}

bool& GlobalSwitch() {
  static bool on = true;
  return on;
}

// Depth-first in hierarchy order, the order graphics are drawn in.
void Collect(const GameObject& go, int sortingOrder, Vector2 point, int& depth,
             std::vector<RaycastResult>& out, bool isRoot) {
  if (!go.activeSelf()) return;
  if (!isRoot) {
    if (auto* nested = go.GetComponent<Canvas>()) {
      if (!nested->enabled()) return;  // a disabled canvas draws none of its subtree
      if (nested->overrideSorting) sortingOrder = nested->sortingOrder;
    }
  }
  bool placed = false;
  RectTransform::Placement where;
  for (const auto& c : go.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || c->IsDestroyRequested() || !g->enabled()) continue;
    const int d = depth++;
    if (!g->raycastTarget) continue;
    if (!placed) {
      where = RectTransform::PlacementOf(go);
      placed = true;
    }
    const Rect r = Rect::FromCorners(where.origin + where.scale * where.rect.min(),
                                     where.origin + where.scale * where.rect.max());
    if (r.Contains(point)) out.push_back({const_cast<GameObject*>(&go), g, sortingOrder, d});
  }
  for (Transform* child : go.transform()->children())
    Collect(*child->gameObject(), sortingOrder, point, depth, out, false);
}

}  // namespace

EventSystem* EventSystem::current() {
  auto& reg = Registry();
  reg.erase(std::remove_if(reg.begin(), reg.end(), [](const Ref<EventSystem>& r) { return !r; }), reg.end());
  return reg.empty() ? nullptr : reg.front().Get();
}

void EventSystem::SetInputEnabled(bool on) { GlobalSwitch() = on; }
bool EventSystem::IsInputEnabled() { return GlobalSwitch(); }

bool EventSystem::acceptsInput() const { return GlobalSwitch() && isActiveAndEnabled(); }

void EventSystem::Awake() {
  auto& reg = Registry();
  if (current() && current() != this)
    Log::Warning(
        fmt::format("a second EventSystem ('{}'): the first one stays current", gameObject()->name()));
  reg.emplace_back(this);
}

void EventSystem::OnDestroy() {
  auto& reg = Registry();
  reg.erase(std::remove_if(reg.begin(), reg.end(),
                           [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; }),
            reg.end());
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
  out.clear();
  Scene* scene = gameObject()->scene();
  if (!scene) return;
  int depth = 0;
  // Roots in scene order: between canvases of equal sortingOrder the later one is on top.
  for (Transform* root : scene->RootList()) {
    // Root canvases can sit anywhere below a plain holder; find them in hierarchy order.
    m_Canvases.clear();
    root->gameObject()->GetComponentsInChildren<Canvas>(m_Canvases);
    for (Canvas* c : m_Canvases) {
      if (!c->isRootCanvas() || !c->enabled()) continue;
      Collect(*c->gameObject(), c->sortingOrder, screenPoint, depth, out, true);
    }
  }
  // A stable insertion sort in place (std::stable_sort takes a heap buffer): the hits under
  // one point are few, and equal ones keep their order.
  const auto before = [](const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.depth > b.depth;
  };
  for (std::size_t i = 1; i < out.size(); ++i) {
    RaycastResult hit = std::move(out[i]);
    std::size_t j = i;
    for (; j > 0 && before(hit, out[j - 1]); --j) out[j] = std::move(out[j - 1]);
    out[j] = std::move(hit);
  }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<RaycastResult> out;
  RaycastAll(screenPoint, out);
  return out;
}

bool EventSystem::IsPointerOverGameObject(Vector2 screenPoint) const {
  RaycastAll(screenPoint, m_Hits);
  return !m_Hits.empty();
}

GameObject* EventSystem::currentPressed() const {
  Component* c = m_PressHandler.Get();
  return c ? c->gameObject() : nullptr;
}

Component* EventSystem::FindHandler(GameObject* hit) {
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      if (c->IsDestroyRequested() || !dynamic_cast<IPointerHandler*>(c.get())) continue;
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (b && !b->isActiveAndEnabled()) continue;
      return c.get();
    }
  }
  return nullptr;
}

void EventSystem::SetFocus(InputField* field) {
  InputField* old = m_Focused.Get();
  if (old == field) {
    if (field) field->SetFocusedFlag(true);
    return;
  }
  m_Focused = field;
  if (field) field->SetFocusedFlag(true);
  if (old && old->isFocused()) old->DeactivateInputField();
}

void EventSystem::FeedText(std::string_view utf8) {
  if (!acceptsInput()) return;
  if (InputField* f = m_Focused.Get()) f->AppendTyped(utf8);
}

void EventSystem::FeedKey(Key key) {
  if (!acceptsInput()) return;
  InputField* f = m_Focused.Get();
  if (!f) return;
  switch (key) {
    case Key::Backspace:
      f->Backspace();
      break;
    case Key::Enter:
      f->Submit();
      break;
  }
}

void EventSystem::Update() {
  const bool down = Input::GetMouseButtonDown(0);
  const bool up = Input::GetMouseButtonUp(0);
  // Only the current system reads the pointer, so a second one never doubles a click.
  if (!acceptsInput() || !Input::IsEnabled() || current() != this) {
    CancelPress();
    return;
  }
  if (!down && !up) return;
  const Vector2 p = Input::mousePosition();
  if (down) ProcessPress(p);
  if (up) ProcessRelease(p);
}

void EventSystem::ProcessPress(Vector2 p) {
  CancelPress();
  RaycastAll(p, m_Hits);
  GameObject* hit = m_Hits.empty() ? nullptr : m_Hits.front().gameObject;
  Component* handler = FindHandler(hit);
  m_PressHandler = handler;
  m_LastPressed = handler ? handler->gameObject() : hit;

  // A press anywhere else ends the edit of the focused field.
  auto* field = dynamic_cast<InputField*>(handler);
  SetFocus(field && field->interactable() ? field : nullptr);
  // The end of an edit runs game code, which may have destroyed what was pressed.
  Deliver(m_PressHandler, p, &IPointerHandler::OnPointerDown);
}

void EventSystem::ProcessRelease(Vector2 p) {
  const Ref<Component> pressed = m_PressHandler;
  m_PressHandler.Reset();
  if (!pressed) return;
  Deliver(pressed, p, &IPointerHandler::OnPointerUp);
  if (!pressed) return;
  // The up handler may have destroyed or hidden things; look again.
  RaycastAll(p, m_Hits);
  Component* over = FindHandler(m_Hits.empty() ? nullptr : m_Hits.front().gameObject);
  if (over && over == pressed.Get()) Deliver(pressed, p, &IPointerHandler::OnPointerClick);
}

void EventSystem::Deliver(const Ref<Component>& target, Vector2 p, void (IPointerHandler::*event)(Vector2)) {
  Component* c = target.Get();
  auto* h = dynamic_cast<IPointerHandler*>(c);
  if (h) SafeCall(c, [&] { (h->*event)(p); });
}

void EventSystem::CancelPress() {
  const Ref<Component> pressed = m_PressHandler;
  m_PressHandler.Reset();
  // Let a held button go back to its normal look; no click.
  Deliver(pressed, Input::mousePosition(), &IPointerHandler::OnPointerUp);
}

void EventSystem::OnDisable() { CancelPress(); }

}  // namespace engine
