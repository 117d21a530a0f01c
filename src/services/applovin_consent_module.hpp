#pragma once

#include <memory>
#include <optional>

#include "data/config/ads_config.hpp"
#include "platform/sdk/ad_mediation_sdk.hpp"
#include "services/i_consent_service.hpp"

namespace Tarsk {

// Consent through the ad-mediation SDK: once started, the SDK says whether consent applies in
// the player's region. Where it does not, consent is settled (and remembered) at once; where
// it does, or the SDK cannot tell, the player is asked. The answer comes back on the main
// thread, through the main-thread dispatcher.
class ApplovinConsentModule : public IConsentService {
 public:
  ApplovinConsentModule(AdsConfig config, std::shared_ptr<engine::sdk::AdMediationSdk> sdk);
  ~ApplovinConsentModule() override;

  void CheckConsent(std::function<void(bool)> callback) override;
  bool IsHaveConsent() override;
  void SetAcceptConsent() override;
  // The SDK runs on virtual time; before the services start, consent moves it on.
  void Tick(float unscaledDeltaTime) override;

 private:
  AdsConfig m_ApplovinConfig;
  std::shared_ptr<engine::sdk::AdMediationSdk> m_Sdk;
  std::function<void(bool)> m_OnConsentState;
  std::optional<engine::sdk::AdMediationSdk::SubscriptionId> m_Subscription;
  // Cleared on destruction, so an answer still on its way finds nobody.
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace Tarsk
