#pragma once

#include <functional>
#include <memory>

#include "data/config/ads_config.hpp"
#include "platform/sdk/ad_mediation_sdk.hpp"
#include "services/ads_state_data.hpp"
#include "services/i_ads_service.hpp"

namespace Tarsk {

// The ad service over the ad-mediation SDK: one load state per full-screen format, results on
// the main thread, reloads after closes and after failed loads.
class ApplovinModule : public IAdsService, public std::enable_shared_from_this<ApplovinModule> {
 public:
  explicit ApplovinModule(std::shared_ptr<engine::sdk::AdMediationSdk> sdk);
  ~ApplovinModule() override;
  ApplovinModule(const ApplovinModule&) = delete;
  ApplovinModule& operator=(const ApplovinModule&) = delete;

  // The module must be owned by a shared_ptr by now: the SDK's listener holds it weakly.
  void Init(AdsConfig config, bool isAcceptConsent, bool isAutoReload, std::function<void(bool)> onInit);

  std::string GetInfo(AdsEnum type) override;
  bool IsAcceptGDPR() override { return m_IsAcceptConsent; }
  void Load(AdsEnum type, AdsCallback onLoad) override;
  void Show(AdsEnum type, AdsCallback onShow) override;
  void SetOnClick(AdsEnum, std::function<void()>) override {}
  bool IsLoaded(AdsEnum type) override;
  void Hide(AdsEnum type) override;
  double GetEcpm(AdsEnum) override { return 0.0; }
  float GetBannerHeight() override;
  std::string ToString() const override { return "Tarsk.ApplovinModule"; }

  bool isInit() const { return m_IsInit; }
  int loadFullAdCount() const { return m_LoadFullAdCount; }
  int loadRewardCount() const { return m_LoadRewardCount; }

 private:
  void OnSdkEvent(const engine::sdk::AdEvent& event);
  void OnSdkInitialized();
  void OnInterstitialEvent(const engine::sdk::AdEvent& event);
  void OnRewardedEvent(const engine::sdk::AdEvent& event);
  void OnBannerEvent(const engine::sdk::AdEvent& event);
  // Hands the pending callback its result and forgets it.
  static void Deliver(AdsCallback& slot, const AdsEventArgs& result);

  std::shared_ptr<engine::sdk::AdMediationSdk> m_Sdk;
  engine::sdk::AdMediationSdk::SubscriptionId m_Subscription = 0;
  AdsPlatformConfig m_Config;
  bool m_IsAutoReload = false;
  bool m_IsAcceptConsent = false;
  bool m_IsInit = false;
  bool m_IsSubscribed = false;
  int m_LoadFullAdCount = 0;
  int m_LoadRewardCount = 0;
  AdsStateData m_FullAdsState;
  AdsStateData m_RewardAdsState;
  std::function<void(bool)> m_OnInit;
};

}  // namespace Tarsk
