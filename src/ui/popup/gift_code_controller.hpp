#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/base_controller.hpp"
#include "framework/event_receivers.hpp"
#include "platform/core/ref.hpp"
#include "platform/net/http_client.hpp"
#include "services/gift_code_reply.hpp"
#include "services/service_settings.hpp"
#include "ui/popup/popup_gift_code.hpp"

namespace Tarsk {

// The gift-code popup's confirm button: asks the helper server what the typed code grants
// (gold, a jump of levels, or gold with a support upload), grants it, then tells the server
// the code was used. Two hidden codes are handled on the device: one opens the log viewer,
// the other uploads the player's record for support. The requests are cancelled with this
// component, so a reply never reaches a destroyed scene.
class GiftCodeController : public BaseController, public IEventAwake {
  ENGINE_COMPONENT(GiftCodeController)

 public:
  static constexpr std::string_view kCheckPath = "/helper/check_giftcode?code=";
  static constexpr std::string_view kUsePath = "/helper/use_giftcode?code=";
  static constexpr std::string_view kTextInvalid = "The code is invalid or expired!";
  static constexpr std::string_view kTextUploading = "Uploading...";
  static constexpr std::string_view kTextUploadDone = "Upload Data Success! Thank you!";
  static constexpr std::string_view kTextUploadError = "Upload Error: ";
  static constexpr double kCheckConnectTimeout = 3.0;
  static constexpr double kCheckTotalTimeout = 5.0;
  static constexpr double kUploadTimeout = 10.0;

  using Reply = GiftCodeReply;
  static Reply ParseReply(std::string_view body) { return GiftCodeReply::Parse(body); }

  // Opens the developer tools' log viewer; the console installs it. Unset: the code is still
  // taken as handled, and the game logs that there is no viewer.
  using LogViewerHook = std::function<void()>;
  static LogViewerHook& LogViewer();

  // Scene set-up.
  engine::Ref<PopupGiftCode> popup;
  ServiceSettings settings;

  GiftCodeController() = default;
  // A copy shares the scene set-up, never a request in flight.
  GiftCodeController(const GiftCodeController& other)
      : BaseController(other), popup(other.popup), settings(other.settings) {}

  void BehaviourAwake() override;
  void OnConfirmClick();

  std::string CheckGiftCodeValueUrl() const { return settings.helperServerUrl + std::string(kCheckPath); }
  std::string UseGiftCodeValueUrl() const { return settings.helperServerUrl + std::string(kUsePath); }
  bool IsChecking() const { return m_Check.IsPending(); }
  bool IsUploading() const { return m_Upload.IsPending(); }

  void OnCloned(const engine::CloneMap& map) override { popup = map.Remap(popup); }

 private:
  // True when the code is one of the hidden ones and was handled here.
  bool CheckSpecialCode(std::string_view code, bool isDirect);
  void OnCheckReply(const std::string& code, const engine::net::HttpResponse& response);
  void StartUploadData();
  void UseGiftCode(const std::string& code);
  void HidePopup();

  engine::net::HttpRequestHandle m_Check;
  engine::net::HttpRequestHandle m_Use;
  engine::net::HttpRequestHandle m_Upload;
};

}  // namespace Tarsk
