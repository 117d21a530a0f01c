#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/config/services_config.hpp"
#include "framework/event_receivers.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/sdk/ad_mediation_sdk.hpp"
#include "platform/ui/button.hpp"
#include "services/i_consent_service.hpp"

namespace Tarsk {

// The consent screen of a first start: a spinner while the SDK says whether consent applies
// here, then (where it does) a panel with the privacy policy and an accept button. The event
// controller holds the game's start-up until the completion runs. Once accepted, later
// starts only flash the spinner.
class ConsentController : public engine::Behaviour, public IConsentGate {
  ENGINE_COMPONENT(ConsentController)

 public:
  static constexpr float kSpinDegreesPerSecond = 150.0f;

  // Scene set-up.
  engine::Ref<engine::GameObject> canvasConsent;
  engine::Ref<engine::GameObject> loadingObj;
  engine::Ref<engine::GameObject> panelConsent;
  engine::Ref<engine::Button> btnConsentURL;
  engine::Ref<engine::Button> btnAccept;
  ServicesConfig config;
  std::string privacyUrl;
  // The ad SDK the services will use; made when the scene gives none.
  std::shared_ptr<engine::sdk::AdMediationSdk> adMediationSdk;

  ConsentController() = default;
  ConsentController(const ConsentController& other)
      : engine::Behaviour(other),
        canvasConsent(other.canvasConsent),
        loadingObj(other.loadingObj),
        panelConsent(other.panelConsent),
        btnConsentURL(other.btnConsentURL),
        btnAccept(other.btnAccept),
        config(other.config),
        privacyUrl(other.privacyUrl),
        adMediationSdk(other.adMediationSdk) {}

  void StartGetConsent(std::function<void()> onDone) override { StartGetConsent(config, std::move(onDone)); }
  void StartGetConsent(const ServicesConfig& servicesConfig, std::function<void()> onDone);

  IConsentService* consentService() const { return m_ConsentService.get(); }
  void Update() override;

  void OnCloned(const engine::CloneMap& map) override;

 private:
  void Finish(const std::function<void()>& onDone);

  std::shared_ptr<IConsentService> m_ConsentService;
};

}  // namespace Tarsk
