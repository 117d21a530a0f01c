/*
 * Every opening starts from a cleared input field and the default hint, because showing the popup
 * also resets it.
 */
#include "ui/popup/popup_gift_code.hpp"

#include <string>

namespace Tarsk {

void PopupGiftCode::Show() {
  BasePopup::Show();
  ResetUI();
}

void PopupGiftCode::ResetUI() {
  if (engine::InputField* input = inputField.Get()) input->SetText("");
  if (engine::Text* hint = txtHint.Get()) hint->text = std::string(kTextHint);
}

}  // namespace Tarsk
