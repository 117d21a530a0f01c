/*
 * Relays a raised event to the popups listed by the screen's popup group, doing nothing while the
 * UI or that group is absent.
 */
#include "ui/popup/popup_controller.hpp"

#include "ui/popup/group_popup.hpp"
#include "ui/ui_group.hpp"

namespace Tarsk {

void PopupController::OnEventRaise(std::string_view gameEvent, const EventParam& param) {
  UIGroup* ui = UI();
  GroupPopup* popups = ui ? ui->GetGroupPopup() : nullptr;
  if (!popups) return;
  for (const engine::Ref<BasePopup>& popup : popups->ListPopup())
    if (BasePopup* p = popup.Get()) p->OnEventRaise(gameEvent, param);
}

}  // namespace Tarsk
