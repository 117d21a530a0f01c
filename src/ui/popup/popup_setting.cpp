/*
 * Runs the settings popup: it wires the buttons, mirrors the stored sound and vibration choices,
 * and composes the mail to support. The player record is the single source for the toggles, so a
 * click changes the record first and the buttons are then redrawn from it. Opening the popup also
 * looks up the advertising identifier, which is kept in the record and later added to the mail
 * when it is known.
 */
#include "ui/popup/popup_setting.hpp"

#include "data/data_controller.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/utils/string_helper.hpp"
#include "platform/app/application.hpp"
#include "platform/app/link_opener.hpp"
#include "platform/app/settings.hpp"
#include "platform/app/url.hpp"
#include "platform/log/log.hpp"
#include "services/ab_test_controller.hpp"
#include "services/services_controller.hpp"

namespace Tarsk {

namespace {

// A null button is skipped, so a layout may leave out any of the buttons bound in Awake.
void Bind(engine::Button* button, std::function<void()> action) {
  if (button) button->AddListener(std::move(action));
}

// The identifier support can match a report with; empty when none is known.
std::string KnownIdfa() {
  const PlayerSecret* player = BaseController::PlayerData();
  // A missing player, an unset identifier and a blank one all give the same empty result, so
  // callers need a single empty() test.
  if (!player || !player->userIDFA || StringHelper::IsBlank(*player->userIDFA)) return {};
  return *player->userIDFA;
}

}  // namespace

void PopupSetting::Awake() {
  BasePopup::Awake();
  engine::Ref<PopupSetting> self(this);
  Bind(btnFeedback.Get(), [self] {
    if (self) self->OnFeedbackClick();
  });
  Bind(btnWithdraw.Get(), [self] {
    if (self) self->Hide();
  });
  // The toggle is a wrapper around a button, so both levels are tested before the click is bound.
  Bind(btnSound ? btnSound->btn.Get() : nullptr, [self] {
    if (self) self->OnSoundClick();
  });
  Bind(btnVirbrate ? btnVirbrate->btn.Get() : nullptr, [self] {
    if (self) self->OnVirbrateClick();
  });
}

void PopupSetting::Show() {
  BasePopup::Show();
  RequestUserIdfa();
  SetOnOffButton();
}

void PopupSetting::SetOnOffButton() {
  const PlayerSecret* player = BaseController::PlayerData();
  if (!player) return;
  if (ActiveButton* b = btnSound.Get()) b->SetActive(player->sound);
  if (ActiveButton* b = btnVirbrate.Get()) b->SetActive(player->virbrate);
}

void PopupSetting::OnSoundClick() {
  // SetSound is given no value; the new state is read back from the record by SetOnOffButton,
  // which keeps the button and the record in step.
  if (PlayerSecret* player = BaseController::PlayerData()) player->SetSound();
  SetOnOffButton();
}

void PopupSetting::OnVirbrateClick() {
  if (PlayerSecret* player = BaseController::PlayerData()) player->SetVirbrate();
  SetOnOffButton();
}

void PopupSetting::RequestUserIdfa() {
  // A stored identifier ends the request here, so the platform is asked only while none is known.
  if (const std::string known = KnownIdfa(); !known.empty()) {
    engine::Log::Info("advertisingId " + known);
    return;
  }
  auto* services = Controllers::Get<ServicesController>();
  if (!services) {
    engine::Log::Error("PopupSetting: no services controller to ask for the advertising id");
    return;
  }
  services->RequestAdvertisingIdentifier([](const engine::sdk::AdvertisingIdAnswer& answer) {
    engine::Log::Info("advertisingId " + answer.advertisingId + " , " +
                      (answer.trackingEnabled ? "True" : "False") + " , " + answer.error);
    // A blank answer is not stored, so the next opening of the popup asks again.
    if (StringHelper::IsBlank(answer.advertisingId)) return;
    // The player is looked up when the answer arrives, not captured when the request is made.
    if (PlayerSecret* player = BaseController::PlayerData()) player->userIDFA = answer.advertisingId;
  });
}

void PopupSetting::OnFeedbackClick() {
  if (auto* data = Controllers::Get<DataController>())
    data->SavePlayerFeedbackData();
  else
    engine::Log::Error("PopupSetting: no data controller to keep the feedback copy");
  SendMail();
}

void PopupSetting::SendMail() {
  const std::string_view platform = engine::Application::platform();
  const bool android = platform == "Android";
  const bool mobile = android || platform == "IPhonePlayer";
  const std::string subject = MyEscapeURL(android ? "Skarrow Android Support" : "Skarrow IOS Support");
  // The break follows the platform: Android and IPhonePlayer get an HTML break, anything else a
  // newline. It is put in before escaping, so it is escaped together with the text.
  const std::string lineBreak = mobile ? "<br>" : "\n";

  std::string body = "Skarrow " + engine::Application::version() + "-" + GetAbVersion();
  // The identifier is an optional last part of the first line, after the version and the test
  // group.
  if (const std::string idfa = KnownIdfa(); !idfa.empty()) body += "-" + idfa;
  body += lineBreak + lineBreak + "Hello, " + lineBreak;
  engine::Log::Info("message SendEmail: " + body);
  const std::string escaped = MyEscapeURL(body);
  engine::Log::Info("message SendEmail EscapeURL: " + escaped);

  const auto address = engine::Settings::Current().GetString(engine::Settings::kSupportMail);
  // A failed lookup and a blank address both stop the mail; the error text is added only for the
  // failed lookup.
  if (!address.ok() || StringHelper::IsBlank(*address)) {
    engine::Log::Error("PopupSetting: no support address; the mail is not sent" +
                       (address.ok() ? std::string() : ": " + address.error()));
    return;
  }
  engine::LinkOpener::Open("mailto:" + *address + "?subject=" + subject + "&body=" + escaped);
}

std::string PopupSetting::GetAbVersion() { return ABTestController::CurrentVersionText(); }

std::string PopupSetting::MyEscapeURL(std::string_view text) {
  std::string escaped = engine::Url::Escape(text);
  std::string out;
  out.reserve(escaped.size());
  for (const char c : escaped) {
    // Runs on the escaped text, where a space has become a plus: "a b" turns into "a+b" and then
    // "a%20b".
    if (c == '+')
      out += "%20";
    else
      out += c;
  }
  return out;
}

}  // namespace Tarsk
