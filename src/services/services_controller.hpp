#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/config/services_config.hpp"
#include "data/i_data_service.hpp"
#include "framework/event_param.hpp"
#include "framework/event_receivers.hpp"
#include "framework/utils/i_json_service.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/game_object.hpp"
#include "platform/net/http_client.hpp"
#include "platform/routine/routine.hpp"
#include "platform/sdk/ad_mediation_sdk.hpp"
#include "platform/sdk/advertising_id_sdk.hpp"
#include "platform/sdk/attribution_sdk.hpp"
#include "platform/sdk/event_analytics_sdk.hpp"
#include "platform/sdk/social_sdk.hpp"
#include "services/ads_enum.hpp"
#include "services/event_count_module.hpp"
#include "services/i_ads_service.hpp"
#include "services/i_analytic_ab_test_service.hpp"
#include "services/i_analytic_event.hpp"
#include "services/i_set_up_sdk_service.hpp"
#include "services/i_time_server.hpp"
#include "services/i_user_location.hpp"
#include "services/kochava_analytic_module.hpp"
#include "services/retention_module.hpp"
#include "services/service_data.hpp"
#include "services/tracking_event/analytic_event.hpp"

namespace Tarsk {

// The one door to every outside service: stores, JSON, the server clock, the network,
// advertisements, analytics and A/B tests.
// Binds each service to a module (real ones on a device, substitutes in development), starts the
// SDKs, queues the services' start-up events until the bus runs, keeps the one-second tick,
// decides when ads may show and fans analytics out to every back end.
//
// Game code reports play through one call, on the main thread:
//
//   #include "services/tracking_event/play_level.hpp"
//   if (auto* services = Tarsk::Controllers::Get<Tarsk::ServicesController>())
//     services->PushEvent(Tarsk::TrackingEvent::PlayLevel{});
//
// The event reads its parameters from the shared records at that moment; "count", "Dx" and
// "Dy" are added here.
class ServicesController : public engine::Behaviour,
                           public IController,
                           public IEventListener,
                           public IEventAwake,
                           public IEventStart,
                           public IEventUpdate,
                           public IEventPauseApp,
                           public IEventQuitApp {
  ENGINE_COMPONENT(ServicesController)

 public:
  using Action = std::function<void()>;

  static constexpr std::string_view SERVICE_DATA_KEY = "ServiceData";
  static constexpr std::string_view SERVICE_FIRST_TIME = "ServiceFirstTime";
  static constexpr std::string_view SERVER_URL_KEY = "ServerUrl";

  // Scene set-up.
  ServicesConfig config;
  // The outside SDKs the modules run over; each is made with its defaults (the analytics ones
  // writing to the data folder's events file) when the scene gives none.
  std::shared_ptr<engine::sdk::AdMediationSdk> adMediationSdk;
  std::shared_ptr<engine::sdk::SocialSdk> socialSdk;
  std::shared_ptr<engine::sdk::EventAnalyticsSdk> eventAnalyticsSdk;
  std::shared_ptr<engine::sdk::AttributionSdk> attributionSdk;
  std::shared_ptr<engine::sdk::AdvertisingIdSdk> advertisingIdSdk;

  ServicesController() = default;
  // A copy shares only the scene set-up; its services are bound afresh.
  ServicesController(const ServicesController& other)
      : engine::Behaviour(other),
        config(other.config),
        adMediationSdk(other.adMediationSdk),
        socialSdk(other.socialSdk),
        eventAnalyticsSdk(other.eventAnalyticsSdk),
        attributionSdk(other.attributionSdk),
        advertisingIdSdk(other.advertisingIdSdk) {}
  ~ServicesController() override;

  void LocateController() override;
  bool IsActive() override { return gameObject() && gameObject()->activeSelf(); }

  void BehaviourAwake() override;
  void BehaviourStart() override;
  void BehaviourUpdate(float deltaTime) override;
  void BehaviourPauseApp(bool isPause) override;
  void BehaviourQuitApp() override;
  void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;

  // Each binds the services first if that has not happened yet.
  void Init();
  std::shared_ptr<IDataService> DataNormal();
  std::shared_ptr<IDataService> DataSecure();
  std::shared_ptr<IDataService> DataRemote();
  std::shared_ptr<IJsonService> Json();
  std::shared_ptr<IAdsService> Ads();
  std::shared_ptr<IAnalyticABTestService> ABTest();
  std::shared_ptr<ITimeServer> TimeServer();
  std::shared_ptr<IUserLocation> Location();
  // The game's HTTP client; its results arrive through the main-thread dispatcher.
  std::shared_ptr<engine::net::HttpClient> Http();

  // Advertisements; every callback may be null.
  void ShowRewardAds(Action onClose, Action onSkip, bool isResetInterCD);
  void ShowFullAds(Action onClose, Action onCanShow, Action onCantShow);
  bool ShowFullAdsWithTime(float timeCondition, Action onClose, Action onCanShow);
  bool IsCanShowFullAds();
  bool IsCanShowFullAdsWithTime(float timeCondition);
  bool IsRewardLoaded();
  bool IsConfigNoAds();
  void ActiveNoAds(bool isActive);
  void SetActiveBanner(AdsEnum bannerType, bool isActive);

  // Analytics. A tracking event goes out under its Name with its value and parameters.
  void PushEvent(const TrackingEvent::AnalyticEvent& trackingEvent);
  // A null map is replaced by an empty one; every back end gets this same map object.
  void PushEvent(std::string_view eventName, float value, std::shared_ptr<AnalyticParams> params);
  void PushCachedEvents();
  void SetUserProperty(std::string_view name, std::string_view property);
  // Assigns and reports the test's variant (once per installation).
  void SetUpAbTest(const ABTestConfig& test, int versionCode);

  // The device's advertising identifier, answered later on the main thread.
  void RequestAdvertisingIdentifier(std::function<void(const engine::sdk::AdvertisingIdAnswer&)> onAnswer);

  // A start-up event: held until BehaviourStart, raised at once afterwards.
  void RaiseInitEvent(std::string_view eventName);

  // Asks the server clock now; a true answer refreshes the retention counters.
  void RequestTimeServer();

  void SaveData();

  // State, for the console and tests.
  ServiceData* serviceData() const { return m_ServiceData.get(); }
  EventCountModule* eventCount() const { return m_EventCount.get(); }
  RetentionModule* retention() const { return m_Retention.get(); }
  const std::vector<std::shared_ptr<IAnalyticEvent>>& analytics() const { return m_ListAnalytics; }
  ISetUpSdkService* setUpFacebook() const { return m_SetUpFacebook.get(); }
  ISetUpSdkService* setUpFirebase() const { return m_SetUpFirebase.get(); }
  KochavaAnalyticModule* kochavaAnalytic() const { return m_KochavaAnalytic.get(); }
  float GetLastFullAdsTime() const { return lastFullAdsTime; }
  // Returns once every SDK has delivered what it has handed to its worker so far, so a
  // headless run on the virtual clock sees the answers on the same frames every time. From
  // the first call on, each frame's SDK tick is waited for too before its answers are taken:
  // otherwise an answer lands on this frame or the next as the worker threads happen to run.
  void WaitForSdks();
  bool IsNewInstall() const { return m_IsNewInstall; }
  bool IsInitAwakeDone() const { return isInitAwake; }
  const std::vector<std::string>& queuedInitEvents() const { return m_InitEvents; }
  // The development answer of IsRewardLoaded (the console sets it).
  void set_IsRewardLoaded(bool loaded) { m_IsRewardLoaded = loaded; }

 private:
  void InitBindingInjection();
  void InitServices();
  void InitAdsAfterGDPR();
  void MakeMissingSdks();
  engine::Routine OneSecondTick();
  void StartServerClock();
  std::function<void(bool)> TimeServerCallback();
  static float RealTimeNow();
  static void Invoke(const Action& action) {
    if (action) action();
  }

  std::shared_ptr<ServiceData> m_ServiceData;
  bool m_IsRewardLoaded = false;
  bool isInit = false;
  bool isInitAllServices = false;
  bool isInitAwake = false;
  float lastFullAdsTime = -1.0f;
  bool m_IsNewInstall = true;
  bool m_IsInitializing = true;
  std::vector<std::string> m_InitEvents;

  std::shared_ptr<EventCountModule> m_EventCount;
  std::shared_ptr<RetentionModule> m_Retention;
  std::shared_ptr<engine::net::HttpClient> m_Http;
  std::shared_ptr<ITimeServer> m_TimeServer;
  std::shared_ptr<IUserLocation> m_Location;
  std::shared_ptr<IDataService> m_DataNormal;
  std::shared_ptr<IDataService> m_DataSecure;
  std::shared_ptr<IDataService> m_DataRemote;
  std::shared_ptr<IJsonService> m_Json;
  std::shared_ptr<IAdsService> m_Ads;
  std::shared_ptr<IAnalyticABTestService> m_ABTest;
  std::shared_ptr<ISetUpSdkService> m_SetUpFacebook;
  std::shared_ptr<ISetUpSdkService> m_SetUpFirebase;
  std::vector<std::shared_ptr<IAnalyticEvent>> m_ListAnalytics;
  std::shared_ptr<KochavaAnalyticModule> m_KochavaAnalytic;
  // The ad SDK whose virtual time this controller moves on every frame (device binding only).
  std::shared_ptr<engine::sdk::AdMediationSdk> m_AdSdk;
  bool m_WaitAfterTicks = false;
};

}  // namespace Tarsk
