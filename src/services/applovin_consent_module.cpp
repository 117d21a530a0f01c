/*
 * Settles consent by asking the ad SDK, unless the stored accept key already answers. CheckConsent
 * either calls back at once or keeps the callback, subscribes and starts the SDK; the
 * initialisation event then crosses to the main thread, where the waiting callback gets its
 * answer. Tick moves the SDK on only while that subscription lasts.
 */
#include "services/applovin_consent_module.hpp"

#include <cctype>

#include "platform/app/application.hpp"
#include "platform/log/log.hpp"
#include "platform/store/preference_store.hpp"
#include "services/main_thread_dispatcher.hpp"

namespace Tarsk {

namespace {
void TrimInPlace(std::string& text) {
  // Half-open range: "  ab " gives b = 2 and e = 4, so "ab" stays; blank text ends with b == e and
  // becomes empty.
  std::size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  text = text.substr(b, e - b);
}
}  // namespace

ApplovinConsentModule::ApplovinConsentModule(AdsConfig config,
                                             std::shared_ptr<engine::sdk::AdMediationSdk> sdk)
    : m_ApplovinConfig(std::move(config)), m_Sdk(std::move(sdk)) {}

ApplovinConsentModule::~ApplovinConsentModule() {
  *m_Alive = false;
  if (m_Sdk && m_Subscription) m_Sdk->Unsubscribe(*m_Subscription);
}

// Only the key's presence counts, not the value stored under it.
bool ApplovinConsentModule::IsHaveConsent() { return engine::PreferenceStore::Current().HasKey(kAcceptKey); }

void ApplovinConsentModule::SetAcceptConsent() {
  engine::PreferenceStore& store = engine::PreferenceStore::Current();
  store.SetInt(kAcceptKey, 1);
  if (!store.Save()) engine::Log::Error("Could not store preference value");
}

void ApplovinConsentModule::Tick(float unscaledDeltaTime) {
  if (m_Sdk && m_Subscription) m_Sdk->Tick(unscaledDeltaTime);
}

void ApplovinConsentModule::CheckConsent(std::function<void(bool)> callback) {
  if (IsHaveConsent()) {
    if (callback) callback(true);
    return;
  }
  AdsPlatformConfig& ids =
      engine::Application::platform() == "Android" ? m_ApplovinConfig.android : m_ApplovinConfig.ios;
  TrimInPlace(ids.appID);
  if (ids.appID.empty() || !m_Sdk) {
    engine::Log::Error("Applovin ID null, cannot init SDK for Consent");
    if (callback) callback(false);
    return;
  }
  m_OnConsentState = std::move(callback);
  m_Sdk->SetSdkKey(ids.appID);
  std::weak_ptr<bool> alive = m_Alive;
  // Subscribed before InitializeSdk, so m_Subscription is set by the time the posted answer checks
  // it.
  m_Subscription = m_Sdk->Subscribe([this, alive](const engine::sdk::AdEvent& event) {
    if (event.type != engine::sdk::AdEventType::SdkInitialized) return;
    const engine::sdk::ConsentDialogState state = event.configuration.consentDialogState;
    // The SDK speaks on its own thread; the answer is the game's, on the main one.
    MainThreadDispatcher::Post([this, alive, state] {
      auto a = alive.lock();
      // A second initialisation event finds no subscription and stops here, so the callback runs
      // once.
      if (!a || !*a || !m_Subscription) return;
      m_Sdk->Unsubscribe(*m_Subscription);
      m_Subscription.reset();
      // The member is emptied before the call, so a callback that starts a new check does not get
      // its own entry wiped.
      auto done = std::move(m_OnConsentState);
      m_OnConsentState = nullptr;
      if (state == engine::sdk::ConsentDialogState::DoesNotApply) {
        SetAcceptConsent();
        if (done) done(true);
      } else if (done) {
        done(false);
      }
    });
  });
  m_Sdk->InitializeSdk();
}

}  // namespace Tarsk
