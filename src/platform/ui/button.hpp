#pragma once

#include <functional>
#include <vector>

#include "platform/core/behaviour.hpp"

namespace engine {

// A pressable control: an ordered list of click handlers that game code can clear and
// replace. Input routing (which element a press hits) belongs to the event system.
class Button : public Behaviour {
  ENGINE_COMPONENT(Button)

 public:
  using Handler = std::function<void()>;

  bool interactable() const { return m_Interactable; }
  void set_interactable(bool on) { m_Interactable = on; }

  void AddListener(Handler h) { m_OnClick.push_back(std::move(h)); }
  void RemoveAllListeners() { m_OnClick.clear(); }
  int listenerCount() const { return static_cast<int>(m_OnClick.size()); }

  // A press that reached this button: ignored unless it can be pressed right now.
  bool Press();
  // Calls the handlers in order, whatever the button's state (what a script's Invoke does).
  void Invoke();

 private:
  bool m_Interactable = true;
  std::vector<Handler> m_OnClick;
};

}  // namespace engine
