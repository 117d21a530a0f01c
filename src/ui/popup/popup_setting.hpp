#pragma once

#include <string>
#include <string_view>

#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "ui/active_button.hpp"
#include "ui/popup/base_popup.hpp"

namespace Tarsk {

// The settings: sound and vibration toggles, a mail to support, and the way to the gift codes
// (which the UI controller binds).
class PopupSetting : public BasePopup {
  ENGINE_COMPONENT(PopupSetting)

 public:
  engine::Ref<ActiveButton> btnSound;
  engine::Ref<ActiveButton> btnVirbrate;
  engine::Ref<engine::Button> btnFeedback;
  engine::Ref<engine::Button> btnGiftCode;
  engine::Ref<engine::Button> btnWithdraw;

  void Awake() override;
  void Show() override;

  void SetOnOffButton();
  void OnSoundClick();
  void OnVirbrateClick();
  // Logs the advertising identifier, asking the platform for it the first time.
  void RequestUserIdfa();
  void OnFeedbackClick();
  void SendMail();

  // The current A/B test's group, as support reads it: the last two characters of its variant.
  static std::string GetAbVersion();
  // Escaped for a link, with spaces as %20 (mail programs show a "+" as it is).
  static std::string MyEscapeURL(std::string_view text);

  void OnCloned(const engine::CloneMap& map) override {
    BasePopup::OnCloned(map);
    btnSound = map.Remap(btnSound);
    btnVirbrate = map.Remap(btnVirbrate);
    btnFeedback = map.Remap(btnFeedback);
    btnGiftCode = map.Remap(btnGiftCode);
    btnWithdraw = map.Remap(btnWithdraw);
  }
};

}  // namespace Tarsk
