/*
 * Ties a button press to a named bus event; the name is read at press time.
 */
#include "framework/common_button.hpp"

#include "framework/event_controller.hpp"

namespace Tarsk {

engine::Button* CommonButton::button() {
  if (!m_Button) m_Button = gameObject()->GetComponent<engine::Button>();
  return m_Button.Get();
}

void CommonButton::SetEvent(std::string_view eventName) {
  m_EventName = std::string(eventName);
  engine::Button* b = button();
  if (!b) {
    engine::Log::Error("CommonButton: no button on this object");
    return;
  }
  // Without this, each further SetEvent would add one more raise per press.
  b->RemoveAllListeners();
  engine::Ref<CommonButton> self(this);
  b->AddListener([self] {
    if (CommonButton* cb = self.Get()) EventController::RaiseEvent(cb->m_EventName);
  });
}

}  // namespace Tarsk
