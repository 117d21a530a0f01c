#include "platform/ui/button.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/safe_call.hpp"

namespace engine {

bool Button::Press() {
  if (!m_Interactable || !isActiveAndEnabled()) return false;
  Invoke();
  return true;
}

void Button::Invoke() {
  // Copy: a handler may replace the list while it runs.
  const auto handlers = m_OnClick;
  for (const auto& h : handlers) SafeCall(gameObject(), h);
}

}  // namespace engine
