/*
 * Shows one of two looks and hides the other, skipping an unset reference.
 */
#include "ui/active_button.hpp"

#include "platform/core/game_object.hpp"

namespace Tarsk {

void ActiveButton::SetActive(bool active) {
  if (engine::GameObject* go = on.Get()) go->SetActive(active);
  if (engine::GameObject* go = off.Get()) go->SetActive(!active);
}

}  // namespace Tarsk
