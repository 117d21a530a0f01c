/*
 * Takes a typed gift code from the confirm click to its reward. A click first tries the hidden
 * codes on the device, then sends the code to the server; the reply grants gold, a level jump or
 * gold with an upload, and an accepted code is reported as used. The upload borrows the popup's
 * own input field and confirm button to show its progress. Callbacks reach the controller through
 * a reference that they test first.
 */
#include "ui/popup/gift_code_controller.hpp"

#include <cctype>

#include "data/player_secret.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tweens.hpp"
#include "services/services_controller.hpp"
#include "ui/ui_controller.hpp"
#include "ui/ui_group.hpp"

namespace Tarsk {

namespace {

// Narrows [b, e) from both ends, then lower-cases the rest: "  AbC " gives b = 2, e = 5 and "abc".
// Text of spaces only gives an empty string. The casts to unsigned char are needed because the
// cctype functions are undefined for negative char values.
std::string TrimLower(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  std::string out(text.substr(b, e - b));
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

ServicesController* Services() { return Controllers::Get<ServicesController>(); }

}  // namespace

GiftCodeController::LogViewerHook& GiftCodeController::LogViewer() {
  // A function-local static, so one hook is shared by all controllers and exists from the first
  // call, whoever makes it.
  static LogViewerHook hook;
  return hook;
}

void GiftCodeController::BehaviourAwake() {
  PopupGiftCode* p = popup.Get();
  if (!p || !p->btnConfirm) {
    engine::Log::Error("GiftCodeController: no gift-code popup to listen to");
    return;
  }
  engine::Ref<GiftCodeController> self(this);
  p->btnConfirm->AddListener([self] {
    if (GiftCodeController* c = self.Get()) c->OnConfirmClick();
  });
}

void GiftCodeController::HidePopup() {
  if (PopupGiftCode* p = popup.Get()) p->Hide();
}

// Called twice for one code: with `isDirect` true on the click, and with false once the server's
// reply has granted nothing.
bool GiftCodeController::CheckSpecialCode(std::string_view code, bool isDirect) {
  const std::string typed = TrimLower(code);
  // An unset hidden code matches nothing, not the empty input.
  const std::string logViewer = TrimLower(settings.debugLogViewerCode);
  const std::string gameData = TrimLower(settings.debugGameDataCode);
  if (!logViewer.empty() && typed == logViewer) {
    if (LogViewer())
      LogViewer()();
    else
      engine::Log::Info("GiftCode: no log viewer in this build");
    return true;
  }
  if (!gameData.empty() && typed == gameData) {
    // Returning false here lets the click go on to the server. If the reply carries a reward, that
    // is granted instead; if not, the second call gets past this line and starts the upload.
    if (isDirect) return false;  // the server is asked first
    StartUploadData();
    return true;
  }
  return false;
}

void GiftCodeController::OnConfirmClick() {
  PopupGiftCode* p = popup.Get();
  if (!p || !p->inputField) return;
  // The text goes to the server as typed; trimming and lower-casing serve only the comparison with
  // the hidden codes.
  const std::string code = p->inputField->text();
  if (CheckSpecialCode(code, true)) {
    HidePopup();
    return;
  }
  ServicesController* services = Services();
  if (!services) return;
  if (UIGroup* ui = UI()) ui->SetActiveLoading(true);
  // The code is captured by value because the reply needs it again, for the second hidden-code
  // check and for the report of its use, and the field may have changed by then.
  engine::Ref<GiftCodeController> self(this);
  m_Check = services->Http()->Send(
      engine::net::HttpRequest::Get(CheckGiftCodeValueUrl() + engine::net::HttpClient::EscapeQueryValue(code),
                                    kCheckConnectTimeout, kCheckTotalTimeout),
      [self, code](const engine::net::HttpResponse& response) {
        if (GiftCodeController* c = self.Get()) c->OnCheckReply(code, response);
      });
}

void GiftCodeController::OnCheckReply(const std::string& code, const engine::net::HttpResponse& response) {
  if (UIGroup* ui = UI()) ui->SetActiveLoading(false);
  // The loading sign is already off here and the popup stays open with its text, so the player can
  // confirm again.
  if (!response.hasResponse) return;
  engine::Log::Info("giftCodeData: " + response.body);
  const Reply reply = ParseReply(response.body);
  UIController* uiController = Controllers::Get<UIController>();

  // The first positive amount wins, in the order gold, skipLevel, gamedata: a reply with gold 500
  // and skipLevel 3 grants only the gold.
  if (reply.isObject && reply.gold > 0) {
    if (uiController) uiController->GoldCollect(false, static_cast<float>(reply.gold), false);
    HidePopup();
  } else if (reply.isObject && reply.skipLevel > 0) {
    // The level is stored before the reset event is raised, so that its listeners find the new
    // value.
    if (PlayerSecret* player = PlayerData()) player->SetSkipLevel(reply.skipLevel);
    engine::tween::KillAll(true);
    EventController::RaiseEvent(EventList::GamePlay::CHEAT_RESET_LEVEL, EventParam());
    HidePopup();
  } else if (reply.isObject && reply.gamedata > 0) {
    if (uiController) uiController->GoldCollect(false, static_cast<float>(reply.gamedata), false);
    // The popup is left open on this path, since its input field shows how the upload goes.
    StartUploadData();
  } else if (!CheckSpecialCode(code, false)) {
    if (PopupGiftCode* p = popup.Get()) {
      if (p->inputField) p->inputField->SetText("");
      if (p->txtHint) p->txtHint->text = std::string(kTextInvalid);
    }
    // Leaves before the report below, so a refused code is not marked as used. A hidden upload
    // code does not stop here and is reported like a rewarded one.
    return;
  }
  UseGiftCode(code);
}

void GiftCodeController::UseGiftCode(const std::string& code) {
  ServicesController* services = Services();
  if (!services) return;
  // Only the server cares about the answer.
  m_Use = services->Http()->Send(
      engine::net::HttpRequest::Get(UseGiftCodeValueUrl() + engine::net::HttpClient::EscapeQueryValue(code)),
      nullptr);
}

void GiftCodeController::StartUploadData() {
  PopupGiftCode* p = popup.Get();
  // Hidden until `finish` runs, so that a second click cannot start another upload meanwhile.
  if (p && p->btnConfirm) p->btnConfirm->gameObject()->SetActive(false);
  if (p && p->inputField) p->inputField->SetText(kTextUploading);

  engine::Ref<GiftCodeController> self(this);
  // Ends both the real upload and the unconfigured case below, so either way the button comes back
  // and the field shows the result.
  auto finish = [self](const engine::net::HttpResponse& response) {
    GiftCodeController* c = self.Get();
    if (!c) return;
    PopupGiftCode* pp = c->popup.Get();
    if (pp && pp->btnConfirm) pp->btnConfirm->gameObject()->SetActive(true);
    if (pp && pp->inputField)
      pp->inputField->SetText(response.IsError() ? std::string(kTextUploadError) + response.error
                                                 : std::string(kTextUploadDone));
    c->m_Upload.Reset();
  };

  ServicesController* services = Services();
  PlayerSecret* player = PlayerData();
  if (!services || !player || settings.pasteDevKey.empty() || settings.pasteServiceUrl.empty()) {
    engine::net::HttpResponse notConfigured;
    // Short: the field holds 32 characters.
    notConfigured.error = "not configured";
    // Called directly with a made-up response, which puts "Upload Error: not configured" in the
    // field: 28 characters, within its limit.
    finish(notConfigured);
    return;
  }
  const std::string text = "\nPlayer Secret: \n" + services->Json()->ToJson(*player) + "\n--------";
  // A missing or empty id becomes "None", which makes the paste's name "Debug Data None".
  const std::string idfa = player->userIDFA && !player->userIDFA->empty() ? *player->userIDFA : "None";
  m_Upload =
      services->Http()->Send(engine::net::HttpRequest::PostForm(settings.pasteServiceUrl,
                                                                {{"api_dev_key", settings.pasteDevKey},
                                                                 {"api_option", "paste"},
                                                                 {"api_paste_code", text},
                                                                 {"api_paste_name", "Debug Data " + idfa},
                                                                 {"api_paste_expire_date", "N"},
                                                                 {"api_user_key", settings.pasteUserKey}},
                                                                kUploadTimeout),
                             std::move(finish));
}

}  // namespace Tarsk
