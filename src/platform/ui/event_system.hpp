#pragma once

#include <string_view>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/pointer_handler.hpp"

namespace engine {

class Canvas;
class Graphic;
class InputField;

// One graphic under a screen point.
struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  int sortingOrder = 0;  // of the canvas it draws in
  int depth = 0;         // draw order over all canvases; higher draws later (on top)
};

// Turns the pointer into presses and clicks on UI elements. Each frame it reads Input
// (button 0): a press goes to the topmost raycast-target graphic under the pointer (canvas
// sortingOrder first, then hierarchy order: later siblings draw on top) and from there to
// the first pointer handler on it or above it. Whatever is hit blocks what lies below, even
// when it does not react (a disabled button, a plain image); presses that hit nothing else
// land on the full-screen touch catcher when there is one. A click is a release over the
// component that took the press.
//
// Typed text and keys come from the backend through FeedText/FeedKey and go to the focused
// InputField. Disabling the component, or SetInputEnabled(false), switches all UI input off.
class EventSystem : public Behaviour {
  ENGINE_COMPONENT(EventSystem)

 public:
  enum class Key { Backspace, Enter };

  EventSystem() = default;
  // A copy starts with no press and no focus of its own.
  EventSystem(const EventSystem& other) : Behaviour(other) {}

  // The first event system alive in the game (it stays current while disabled); null when
  // there is none.
  static EventSystem* current();
  // A switch over every event system, for the game's "block all UI input" moments.
  static void SetInputEnabled(bool on);
  static bool IsInputEnabled();
  // This system delivers input right now.
  bool acceptsInput() const;

  // Every raycast-target graphic under the point, topmost first. Purely geometric: the
  // input switches do not matter.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
  void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const;
  // Something on a canvas lies under the point (the touch catcher counts).
  bool IsPointerOverGameObject(Vector2 screenPoint) const;

  // The object that took the last press (the pressed handler's object, or the graphic hit
  // when nothing there reacts); null when the press hit nothing or after a press nothing hit.
  GameObject* lastPressed() const { return m_LastPressed.Get(); }
  // The object being held down right now.
  GameObject* currentPressed() const;

  InputField* focused() const { return m_Focused.Get(); }
  // Moves the focus; the field losing it ends its edit.
  void SetFocus(InputField* field);

  void FeedText(std::string_view utf8);
  void FeedKey(Key key);

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ProcessPress(Vector2 p);
  void ProcessRelease(Vector2 p);
  void CancelPress();
  // The component that handles pointer events for a hit: first on the object, then above.
  static Component* FindHandler(GameObject* hit);
  static void Deliver(const Ref<Component>& target, Vector2 p, void (IPointerHandler::*event)(Vector2));

  Ref<Component> m_PressHandler;
  Ref<GameObject> m_LastPressed;
  Ref<InputField> m_Focused;
  mutable std::vector<RaycastResult> m_Hits;
  mutable std::vector<Canvas*> m_Canvases;
};

}  // namespace engine
