/*
 * Show activates the object, and Update deactivates it once mouse button 0 is no longer held.
 */
#include "ui/press_echo.hpp"

#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"

namespace Tarsk {

void PressEcho::Show() { gameObject()->SetActive(true); }

void PressEcho::Update() {
  if (!engine::Input::GetMouseButton(0)) gameObject()->SetActive(false);
}

}  // namespace Tarsk
