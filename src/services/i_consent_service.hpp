#pragma once

#include <functional>
#include <string_view>

namespace Tarsk {

// Whether the player's privacy consent is settled.
class IConsentService {
 public:
  // Written straight into the preference store once the player has accepted; only its
  // presence counts.
  static constexpr std::string_view kAcceptKey = "IS_ACCEPT_CONSENT";

  virtual ~IConsentService() = default;
  // Called back with true when consent is already settled.
  virtual void CheckConsent(std::function<void(bool)> callback) = 0;
  virtual bool IsHaveConsent() = 0;
  virtual void SetAcceptConsent() = 0;
  // Per frame while a check is pending (moves the SDK on); nothing by default.
  virtual void Tick(float unscaledDeltaTime) {}
};

}  // namespace Tarsk
