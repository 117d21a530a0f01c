#pragma once

#include <functional>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer_handler.hpp"

namespace engine {

// A pressable control: an ordered list of click handlers that game code can clear and
// replace. The event system decides which button a press hits; a click is a release over
// the button that was pressed.
class Button : public Behaviour, public IPointerHandler {
  ENGINE_COMPONENT(Button)

 public:
  using Handler = std::function<void()>;

  // The graphic that shows the button's state (the renderer tints it when pressed or
  // disabled).
  Ref<Graphic> targetGraphic;

  bool interactable() const { return m_Interactable; }
  void set_interactable(bool on);

  void AddListener(Handler h) { m_OnClick.push_back(std::move(h)); }
  void RemoveAllListeners() { m_OnClick.clear(); }
  int listenerCount() const { return static_cast<int>(m_OnClick.size()); }

  // A press that reached this button: ignored unless it can be pressed right now.
  bool Press();
  // Calls the handlers in order, whatever the button's state (what a script's Invoke does).
  void Invoke();
  // The pointer went down on it and has not come up yet.
  bool isPressed() const { return m_Pressed; }

  // Runs on every click a finger makes on a button that takes it (the game plays its click
  // sound there); empty by default.
  static void SetClickHook(std::function<void()> hook);

  void OnPointerDown(Vector2 screenPoint) override;
  void OnPointerUp(Vector2 screenPoint) override;
  void OnPointerClick(Vector2 screenPoint) override;
  void OnDisable() override { m_Pressed = false; }
  void OnCloned(const CloneMap& map) override;

 private:
  bool m_Interactable = true;
  bool m_Pressed = false;
  std::vector<Handler> m_OnClick;
};

}  // namespace engine
