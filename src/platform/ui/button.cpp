#include "platform/ui/button.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/safe_call.hpp"
#include "platform/core/scene.hpp"

namespace engine {

void Button::set_interactable(bool on) {
  m_Interactable = on;
  if (!on) m_Pressed = false;
}

bool Button::Press() {
  if (!m_Interactable || !isActiveAndEnabled()) return false;
  Invoke();
  return true;
}

void Button::Invoke() {
  // Copy: a handler may replace the list while it runs.
  const auto handlers = m_OnClick;
  const Ref<Button> alive(this);
  for (const auto& h : handlers) {
    // A handler that destroyed the button outright ends the click there.
    if (!alive) break;
    SafeCall(gameObject(), h);
  }
}

void Button::OnPointerDown(Vector2) { m_Pressed = m_Interactable && isActiveAndEnabled(); }

void Button::OnPointerUp(Vector2) { m_Pressed = false; }

namespace {
std::function<void()>& ClickHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void Button::SetClickHook(std::function<void()> hook) { ClickHook() = std::move(hook); }

void Button::OnPointerClick(Vector2) {
  if (!m_Interactable || !isActiveAndEnabled()) return;
  if (const auto& hook = ClickHook()) hook();
  Press();
}

void Button::OnCloned(const CloneMap& map) { targetGraphic = map.Remap(targetGraphic); }

}  // namespace engine
