/*
 * Runs the consent screen from the spinner to the completion callback. StartGetConsent picks a
 * consent service and asks it; a settled answer goes straight to Finish, any other shows the
 * panel, whose accept button stores the consent and then calls Finish. Update feeds the service
 * and the main-thread queue while the canvas is active, and hiding the canvas in Finish ends that.
 */
#include "services/consent_controller.hpp"

#include "platform/app/application.hpp"
#include "platform/app/link_opener.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/log/log.hpp"
#include "services/applovin_consent_module.hpp"
#include "services/consent_mock.hpp"
#include "services/main_thread_dispatcher.hpp"

namespace Tarsk {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}
}  // namespace

void ConsentController::OnCloned(const engine::CloneMap& map) {
  // The copy constructor takes these references over unchanged; a new one needs a line there and
  // here.
  canvasConsent = map.Remap(canvasConsent);
  loadingObj = map.Remap(loadingObj);
  panelConsent = map.Remap(panelConsent);
  btnConsentURL = map.Remap(btnConsentURL);
  btnAccept = map.Remap(btnAccept);
}

void ConsentController::StartGetConsent(const ServicesConfig& servicesConfig, std::function<void()> onDone) {
  // The SDK's answer is posted to the main thread before the services run.
  MainThreadDispatcher::SetMainThread();
  SetShown(canvasConsent, true);
  SetShown(panelConsent, false);
  SetShown(loadingObj, true);

  if (engine::Application::isDevelopment()) {
    m_ConsentService = std::make_shared<ConsentMock>();
  } else {
    if (!adMediationSdk) adMediationSdk = std::make_shared<engine::sdk::AdMediationSdk>();
    m_ConsentService = std::make_shared<ApplovinConsentModule>(servicesConfig.ApplovinConfig, adMediationSdk);
  }

  engine::Ref<ConsentController> self(this);
  // The answer can come inside this call, so the service and the starting view are set up before
  // it. It can also come after the controller is gone, hence the Ref instead of a plain this.
  m_ConsentService->CheckConsent([self, onDone](bool isSettled) {
    ConsentController* c = self.Get();
    if (!c) return;
    if (isSettled) {
      c->m_ConsentService->SetAcceptConsent();
      c->Finish(onDone);
      return;
    }
    SetShown(c->panelConsent, true);
    SetShown(c->loadingObj, false);
    if (engine::Button* url = c->btnConsentURL.Get()) {
      url->RemoveAllListeners();
      const std::string page = c->privacyUrl;
      url->AddListener([page] {
        if (page.empty() || !engine::LinkOpener::Open(page))
          engine::Log::Info("Privacy policy page not opened");
      });
    }
    if (engine::Button* accept = c->btnAccept.Get()) {
      // A repeated check would otherwise stack a second listener on the button and run the
      // completion twice.
      accept->RemoveAllListeners();
      accept->AddListener([self, onDone] {
        ConsentController* cc = self.Get();
        if (!cc) return;
        cc->m_ConsentService->SetAcceptConsent();
        cc->Finish(onDone);
      });
    }
  });
}

void ConsentController::Finish(const std::function<void()>& onDone) {
  SetShown(canvasConsent, false);
  if (onDone) onDone();
}

void ConsentController::Update() {
  const float dt = engine::Time::unscaledDeltaTime();
  // With a frame of 0.02 s the spinner turns 150 * 0.02 = 3 degrees.
  if (engine::GameObject* spinner = loadingObj.Get(); spinner && spinner->activeInHierarchy())
    spinner->transform()->Rotate({0.0f, 0.0f, -kSpinDegreesPerSecond * dt});
  // Until the services start, the consent check moves the SDK on and takes its answer here.
  if (canvasConsent && canvasConsent->activeSelf() && m_ConsentService) {
    // Tick goes first, so an answer posted during it can be taken in the same frame.
    m_ConsentService->Tick(dt);
    MainThreadDispatcher::RunPending();
  }
}

}  // namespace Tarsk
