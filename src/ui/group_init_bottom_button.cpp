/*
 * Turns two flags into a button's state: (true, false) shows the normal icon, (false, true) the
 * advertisement icon, still pressable, and (false, false) the disabled one.
 */
#include "ui/group_init_bottom_button.hpp"

#include "platform/core/game_object.hpp"

namespace Tarsk {

void GroupInitBottomButton::EnableButton(bool enable, bool watchAds) {
  if (engine::Button* b = button.Get()) b->set_interactable(enable || watchAds);
  if (engine::GameObject* icon = iconButton.Get()) icon->SetActive(enable);
  if (engine::GameObject* icon = iconButtonWatchAds.Get()) icon->SetActive(watchAds);
  if (engine::GameObject* icon = iconButtonDisable.Get()) icon->SetActive(!enable && !watchAds);
}

}  // namespace Tarsk
