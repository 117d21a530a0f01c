/*
 * Drives interstitial, rewarded and banner ads through the mediation SDK. Init subscribes and
 * starts the SDK; its events are posted to the main thread, where OnSdkEvent sorts them by format.
 * For full-screen ads, Load and Show leave their callback in the state of the format, and a
 * matching event later hands it the result through Deliver. Banners skip that path and answer at
 * once. Until the SDK reports a successful start, Load and Show fail and ad events are dropped.
 */
#include "services/applovin_module.hpp"

#include <string>
#include <utility>

#include "platform/app/application.hpp"
#include "platform/log/log.hpp"
#include "services/main_thread_dispatcher.hpp"

namespace Tarsk {

namespace {

using engine::sdk::AdEvent;
using engine::sdk::AdEventType;
using engine::sdk::AdFormat;

// Blank text needs its own exit: find_first_not_of gives npos there, and substr would throw on it.
// For " id\n" first is 1 and the last kept index is 2, so the length is 2 - 1 + 1 = 2.
void TrimInPlace(std::string& s) {
  const char* ws = " \t\r\n\f\v";
  const auto first = s.find_first_not_of(ws);
  if (first == std::string::npos) {
    s.clear();
    return;
  }
  s = s.substr(first, s.find_last_not_of(ws) - first + 1);
}

}  // namespace

ApplovinModule::ApplovinModule(std::shared_ptr<engine::sdk::AdMediationSdk> sdk) : m_Sdk(std::move(sdk)) {}

ApplovinModule::~ApplovinModule() {
  // Events already posted need nothing here: they hold the module weakly and find it gone.
  if (m_IsSubscribed && m_Sdk) m_Sdk->Unsubscribe(m_Subscription);
}

// Any platform name other than "Android" takes the iOS IDs. An empty app ID or a missing SDK ends
// the call before the SDK is touched.
void ApplovinModule::Init(AdsConfig config, bool isAcceptConsent, bool isAutoReload,
                          std::function<void(bool)> onInit) {
  m_Config = engine::Application::platform() == "Android" ? config.android : config.ios;
  TrimInPlace(m_Config.appID);
  TrimInPlace(m_Config.interstitialID);
  TrimInPlace(m_Config.bannerID);
  TrimInPlace(m_Config.rewardID);
  m_IsAutoReload = isAutoReload;
  m_IsAcceptConsent = isAcceptConsent;
  m_OnInit = std::move(onInit);
  if (m_Config.appID.empty() || !m_Sdk) return;

  // The SDK calls from its worker thread. Every event is handled on the main thread, so the
  // load states are only ever touched there and need no lock of their own.
  std::weak_ptr<ApplovinModule> weak = weak_from_this();
  // On a repeated Init a second listener would handle each event twice, and each failed load would
  // count double.
  if (!m_IsSubscribed) {
    m_Subscription = m_Sdk->Subscribe([weak](const AdEvent& event) {
      MainThreadDispatcher::Post([weak, event] {
        if (auto self = weak.lock()) self->OnSdkEvent(event);
      });
    });
    m_IsSubscribed = true;
  }
  m_Sdk->SetSdkKey(m_Config.appID);
  m_Sdk->InitializeSdk();
}

void ApplovinModule::OnSdkEvent(const AdEvent& event) {
  if (event.type == AdEventType::SdkInitialized) {
    // m_IsInit lets only the first successful start through, so onInit runs once.
    if (event.configuration.isSuccessfullyInitialized && !m_IsInit) OnSdkInitialized();
    return;
  }
  if (!m_IsInit) return;
  switch (event.format) {
    case AdFormat::Interstitial:
      OnInterstitialEvent(event);
      break;
    case AdFormat::Rewarded:
      OnRewardedEvent(event);
      break;
    case AdFormat::Banner:
      OnBannerEvent(event);
      break;
  }
}

void ApplovinModule::OnSdkInitialized() {
  // Set before onInit runs, so that it can call Load straight away. The flag also vouches for
  // m_Sdk: only an event from an existing SDK leads here, which is why Load and Show use the
  // pointer unchecked.
  m_IsInit = true;
  // The consent screen has already decided whether the game runs at all.
  m_Sdk->SetHasUserConsent(true);
  if (m_OnInit) m_OnInit(true);
}

void ApplovinModule::Deliver(AdsCallback& slot, const AdsEventArgs& result) {
  // The slot is cleared before the call, so a callback that asks for another load or show can fill
  // it again without losing the new entry. A moved-from std::function has an unspecified state,
  // hence the explicit nullptr.
  AdsCallback callback = std::move(slot);
  slot = nullptr;
  SafeInvoke(callback, result);
}

void ApplovinModule::OnInterstitialEvent(const AdEvent& event) {
  switch (event.type) {
    case AdEventType::Loaded:
      engine::Log::Info("InterstitialAd_OnAdLoaded");
      // Cleared before the callback runs: a Load from inside it would otherwise stop at the
      // isLoading check.
      m_FullAdsState.isLoading = false;
      Deliver(m_FullAdsState.onLoad, AdsEventArgs::DONE);
      break;
    case AdEventType::LoadFailed:
      engine::Log::Info("InterstitialAd_OnAdFailedToLoad : " + std::to_string(event.errorCode));
      m_FullAdsState.isLoading = false;
      Deliver(m_FullAdsState.onLoad, AdsEventArgs::FAIL);
      // Failures with the count at 0, 1 and 2 each start another load and bring it to 3; the next
      // one starts none. A successful load does not lower the count.
      if (m_LoadFullAdCount <= 2) {
        ++m_LoadFullAdCount;
        engine::Log::Info("Reload full ad after failed to load:" + std::to_string(m_LoadFullAdCount));
        Load(AdsEnum::INTERSTITIAL, nullptr);
      }
      break;
    case AdEventType::Hidden:
      engine::Log::Info("InterstitialAd_OnAdClosed");
      m_FullAdsState.isLoading = false;
      // The result of a show comes with the closing of the ad, not with its opening.
      Deliver(m_FullAdsState.onShow, AdsEventArgs::DONE);
      if (m_IsAutoReload) Load(AdsEnum::INTERSTITIAL, nullptr);
      break;
    case AdEventType::DisplayFailed:
      engine::Log::Info("InterstitialAd_OnAdFailedToDisplay");
      Deliver(m_FullAdsState.onShow, AdsEventArgs::FAIL);
      m_FullAdsState.isLoading = false;
      if (m_IsAutoReload) Load(AdsEnum::INTERSTITIAL, nullptr);
      break;
    default:
      break;
  }
}

void ApplovinModule::OnRewardedEvent(const AdEvent& event) {
  switch (event.type) {
    case AdEventType::Loaded:
      engine::Log::Info("RewardedAdsView_OnAdLoaded");
      m_RewardAdsState.isLoading = false;
      Deliver(m_RewardAdsState.onLoad, AdsEventArgs::DONE);
      break;
    case AdEventType::LoadFailed:
      engine::Log::Info("RewardedAdsView_OnAdFailedToLoad : " + std::to_string(event.errorCode));
      m_RewardAdsState.isLoading = false;
      Deliver(m_RewardAdsState.onLoad, AdsEventArgs::FAIL);
      if (m_LoadRewardCount <= 2) {
        ++m_LoadRewardCount;
        engine::Log::Info("Reload reward after failed to load:" + std::to_string(m_LoadRewardCount));
        Load(AdsEnum::REWARD, nullptr);
      }
      break;
    case AdEventType::DisplayFailed:
      m_RewardAdsState.isLoading = false;
      engine::Log::Info("RewardedAdsView_OnAdFailedToShow : " + std::to_string(event.errorCode));
      Deliver(m_RewardAdsState.onShow, AdsEventArgs::FAIL);
      break;
    case AdEventType::RewardReceived:
      // The reward, not the closing, completes a rewarded show, so the callback does not wait for
      // Hidden.
      Deliver(m_RewardAdsState.onShow, AdsEventArgs::DONE_NO_SKIP);
      break;
    case AdEventType::Hidden:
      // Closed before the reward: no result; the pending callback waits for the next show.
      engine::Log::Info("RewardedAdsView_OnAdClosed");
      m_RewardAdsState.isLoading = false;
      if (m_IsAutoReload) Load(AdsEnum::REWARD, nullptr);
      break;
    default:
      break;
  }
}

// Log only: Load has already answered the banner's caller, so no state hangs on these events.
void ApplovinModule::OnBannerEvent(const AdEvent& event) {
  switch (event.type) {
    case AdEventType::Clicked:
      engine::Log::Info("BannerAd_OnAdClicked");
      break;
    case AdEventType::Loaded:
      engine::Log::Info("BannerAd_OnAdLoaded");
      break;
    case AdEventType::LoadFailed:
      engine::Log::Info("BannerAd_OnAdFailedToLoad:" + std::to_string(event.errorCode));
      break;
    case AdEventType::Collapsed:
      engine::Log::Info("BannerAd_OnAdCollapsed");
      break;
    case AdEventType::Expanded:
      engine::Log::Info("BannerAd_OnAdExpanded");
      break;
    default:
      break;
  }
}

std::string ApplovinModule::GetInfo(AdsEnum type) {
  switch (type) {
    case AdsEnum::BANNER_TOP:
    case AdsEnum::BANNER_BOTTOM:
      return m_Config.bannerID;
    case AdsEnum::INTERSTITIAL:
      return m_Config.interstitialID;
    case AdsEnum::REWARD:
      return m_Config.rewardID;
  }
  return "";
}

void ApplovinModule::Load(AdsEnum type, AdsCallback onLoad) {
  if (!m_IsInit) {
    SafeInvoke(onLoad, AdsEventArgs::FAIL);
    return;
  }
  switch (type) {
    case AdsEnum::BANNER_TOP:
    case AdsEnum::BANNER_BOTTOM:
      if (m_Config.bannerID.empty()) {
        SafeInvoke(onLoad, AdsEventArgs::FAIL_NO_ID);
        return;
      }
      m_Sdk->CreateBanner(m_Config.bannerID, type == AdsEnum::BANNER_TOP
                                                 ? engine::sdk::BannerPosition::TopCenter
                                                 : engine::sdk::BannerPosition::BottomCenter);
      // DONE means that the banner was requested; whether an ad arrives shows only in the log.
      SafeInvoke(onLoad, AdsEventArgs::DONE);
      return;
    case AdsEnum::INTERSTITIAL:
      if (m_Config.interstitialID.empty()) {
        SafeInvoke(onLoad, AdsEventArgs::FAIL_NO_ID);
        return;
      }
      // A later request takes over the pending one's result.
      m_FullAdsState.onLoad = std::move(onLoad);
      // A load is under way: the callback just stored gets that load's result.
      if (m_FullAdsState.isLoading) return;
      if (m_Sdk->IsInterstitialReady(m_Config.interstitialID)) {
        Deliver(m_FullAdsState.onLoad, AdsEventArgs::DONE);
        return;
      }
      m_FullAdsState.isLoading = true;
      m_Sdk->LoadInterstitial(m_Config.interstitialID);
      return;
    case AdsEnum::REWARD:
      if (m_Config.rewardID.empty()) {
        SafeInvoke(onLoad, AdsEventArgs::FAIL_NO_ID);
        return;
      }
      m_RewardAdsState.onLoad = std::move(onLoad);
      if (m_RewardAdsState.isLoading || m_Sdk->IsRewardedAdReady(m_Config.rewardID)) return;
      m_RewardAdsState.isLoading = true;
      m_Sdk->LoadRewardedAd(m_Config.rewardID);
      return;
  }
}

// Starts no load: a full-screen ad that is not ready fails at once and leaves a callback stored
// earlier in place. The result differs by format, FAIL for interstitials and FAIL_NOT_LOADED for
// rewarded ads.
void ApplovinModule::Show(AdsEnum type, AdsCallback onShow) {
  if (!m_IsInit) {
    SafeInvoke(onShow, AdsEventArgs::FAIL);
    return;
  }
  switch (type) {
    case AdsEnum::BANNER_TOP:
    case AdsEnum::BANNER_BOTTOM:
      m_Sdk->ShowBanner(m_Config.bannerID);
      SafeInvoke(onShow, AdsEventArgs::DONE);
      return;
    case AdsEnum::INTERSTITIAL:
      if (!m_Sdk->IsInterstitialReady(m_Config.interstitialID)) {
        SafeInvoke(onShow, AdsEventArgs::FAIL);
        return;
      }
      m_FullAdsState.onShow = std::move(onShow);
      m_Sdk->ShowInterstitial(m_Config.interstitialID);
      return;
    case AdsEnum::REWARD:
      if (!m_Sdk->IsRewardedAdReady(m_Config.rewardID)) {
        SafeInvoke(onShow, AdsEventArgs::FAIL_NOT_LOADED);
        return;
      }
      m_RewardAdsState.onShow = std::move(onShow);
      m_Sdk->ShowRewardedAd(m_Config.rewardID);
      return;
  }
}

// Banners count as loaded from initialisation on; the SDK is not asked about them.
bool ApplovinModule::IsLoaded(AdsEnum type) {
  if (!m_IsInit) return false;
  switch (type) {
    case AdsEnum::BANNER_TOP:
    case AdsEnum::BANNER_BOTTOM:
      return true;
    case AdsEnum::INTERSTITIAL:
      return m_Sdk->IsInterstitialReady(m_Config.interstitialID);
    case AdsEnum::REWARD:
      return m_Sdk->IsRewardedAdReady(m_Config.rewardID);
  }
  return false;
}

void ApplovinModule::Hide(AdsEnum type) {
  if (m_IsInit && IsBanner(type)) m_Sdk->HideBanner(m_Config.bannerID);
}

// The height is 50 density-independent units, or 90 on tablets, and one unit is one pixel at 160
// dpi. At 320 dpi that gives 320 / 160 * 50 = 100 pixels, or 180 on a tablet.
float ApplovinModule::GetBannerHeight() {
  if (!m_Sdk) return 0.0f;
  return m_Sdk->ScreenDpi() / 160.0f * (m_Sdk->IsTablet() ? 90.0f : 50.0f);
}

}  // namespace Tarsk
