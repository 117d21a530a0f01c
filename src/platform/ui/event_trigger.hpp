#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/ui/pointer_handler.hpp"
#include "platform/ui/ui_event.hpp"

namespace engine {

// Plain pointer callbacks on an element that is not a button, such as the full-screen
// touch catcher: it reacts only while this component is enabled.
class EventTrigger : public Behaviour, public IPointerHandler {
  ENGINE_COMPONENT(EventTrigger)

 public:
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;
  UiEvent<> onPointerClick;

  void RemoveAllListeners() {
    onPointerDown.RemoveAllListeners();
    onPointerUp.RemoveAllListeners();
    onPointerClick.RemoveAllListeners();
  }

  void OnPointerDown(Vector2) override { onPointerDown.Invoke(this); }
  void OnPointerUp(Vector2) override { onPointerUp.Invoke(this); }
  void OnPointerClick(Vector2) override { onPointerClick.Invoke(this); }
};

}  // namespace engine
