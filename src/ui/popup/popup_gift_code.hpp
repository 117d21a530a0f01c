#pragma once

#include <string_view>

#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/text.hpp"
#include "ui/popup/base_popup.hpp"

namespace Tarsk {

// Where a gift code is typed. The gift-code check drives the confirm button and the hint.
class PopupGiftCode : public BasePopup {
  ENGINE_COMPONENT(PopupGiftCode)

 public:
  static constexpr std::string_view kTextHint = "ENTER GIFT CODE HERE";

  engine::Ref<engine::Button> btnConfirm;
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Text> txtHint;

  void Show() override;
  // An empty input and the plain hint.
  void ResetUI();

  void OnCloned(const engine::CloneMap& map) override {
    BasePopup::OnCloned(map);
    btnConfirm = map.Remap(btnConfirm);
    inputField = map.Remap(inputField);
    txtHint = map.Remap(txtHint);
  }
};

}  // namespace Tarsk
