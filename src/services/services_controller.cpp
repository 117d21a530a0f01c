/*
 * Brings the outside services up in stages and routes ads, analytics and clock answers between
 * them. Init binds the stores, clock and counters on first demand; InitServices, reached from
 * BehaviourAwake, adds the SDK-backed modules; BehaviourStart then releases the start-up events
 * held back so far. Each frame ticks the SDKs and afterwards runs the work posted to the main
 * thread. Finished ads and assigned test variants end in PushEvent, which stamps the counters and
 * passes the event to the back ends. Late answers reach the controller through a Ref, so they find
 * null once it is gone.
 */
#include "services/services_controller.hpp"

#include <utility>

#include "data/preference_data_module.hpp"
#include "data/secure_preference_data_module.hpp"
#include "data/unreadable_record_keeper.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/pool.hpp"
#include "framework/utils/json_text_module.hpp"
#include "platform/app/application.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/time.hpp"
#include "platform/log/log.hpp"
#include "platform/routine/routine_scheduler.hpp"
#include "platform/sdk/json_lines_file.hpp"
#include "services/ads_mock.hpp"
#include "services/analytic_ab_test_module.hpp"
#include "services/analytic_event_mock.hpp"
#include "services/applovin_module.hpp"
#include "services/fb_analytic_event.hpp"
#include "services/firebase_analytic_module.hpp"
#include "services/main_thread_dispatcher.hpp"
#include "services/service_settings.hpp"
#include "services/set_up_facebook_module.hpp"
#include "services/set_up_firebase_module.hpp"
#include "services/time_server_module.hpp"
#include "services/user_location_ip.hpp"

namespace Tarsk {

namespace {
// These names double as counter keys: PushEvent counts under the event's name, and the ad
// callbacks read that count back to spot a milestone.
constexpr std::string_view kShowFullAd = "show_full_ad";
constexpr std::string_view kInter50 = "inter_50";
constexpr std::string_view kShowRewardAd = "show_reward_ad";
constexpr std::string_view kReward15 = "reward_15";
constexpr std::string_view kClickBannerAds = "click_banner_ads";
}  // namespace

ServicesController::~ServicesController() {
  // The modules go before the SDKs they listen to; the clock's request before the client.
  m_Retention.reset();
  // The retention module holds its own share of the clock, so it has to go before this reset can
  // free the clock. A module that a caller still holds through an accessor lives on.
  m_TimeServer.reset();
  m_Location.reset();
  m_Http.reset();
  m_Ads.reset();
  m_ListAnalytics.clear();
  m_KochavaAnalytic.reset();
  m_SetUpFacebook.reset();
  m_SetUpFirebase.reset();
}

void ServicesController::LocateController() { Controllers::Add<ServicesController>(this); }

// Ad spacing is measured in real time, so slowing or stopping the game's time scale does not
// stretch it.
float ServicesController::RealTimeNow() { return static_cast<float>(engine::Time::realtimeSinceStartup()); }

// --- Binding and start-up ---

void ServicesController::Init() {
  if (!isInit) InitBindingInjection();
}

void ServicesController::InitBindingInjection() {
  // Set before anything is built, so an accessor reached during binding returns what is bound so
  // far instead of starting a second binding.
  isInit = true;
  m_Json = std::make_shared<JsonTextModule>();
  m_DataNormal = std::make_shared<PreferenceDataModule>(m_Json);
  // Development keeps the device's encrypted store: there is no separate editor store here.
  m_DataSecure = std::make_shared<SecurePreferenceDataModule>(m_Json);
  m_Http = std::make_shared<engine::net::HttpClient>(
      [](std::function<void()> action) { MainThreadDispatcher::Post(std::move(action)); });
  m_TimeServer = std::make_shared<TimeServerModule>(this, m_Json, m_Http,
                                                    ServiceSettings::FromCurrent().helperServerUrl);
  m_EventCount = std::make_shared<EventCountModule>(m_DataNormal);
  // The constructor takes its pointers as they are now. Built ahead of the store or the clock, the
  // module would keep a null and UpdateTimeNow would return without counting.
  m_Retention = std::make_shared<RetentionModule>(m_DataNormal, m_TimeServer);

  std::string error;
  // SaveData later writes a record under this same key, so text that cannot be read is handed to
  // the keeper now, before the defaults can replace it.
  m_ServiceData = m_DataSecure->GetObject<ServiceData>(SERVICE_DATA_KEY, nullptr, &error);
  if (!error.empty())
    engine::Log::Error("ServiceData unreadable: " + error + "; " +
                       UnreadableRecordKeeper::Keep(SERVICE_DATA_KEY,
                                                    m_DataSecure->StoredText(SERVICE_DATA_KEY),
                                                    "the defaults are used"));
  // From here on the record is never null; the ad methods and SaveData dereference it without a
  // check.
  if (!m_ServiceData) m_ServiceData = std::make_shared<ServiceData>();
  Pool::Set<ServiceData>(m_ServiceData);
}

// SDKs supplied by the scene are kept. The ad mediation SDK is left to InitAdsAfterGDPR, which
// needs it only outside development.
void ServicesController::MakeMissingSdks() {
  if (!socialSdk) {
    engine::sdk::SocialSdkConfig c;
    c.eventsFile = engine::sdk::JsonLinesFile::DefaultPath();
    socialSdk = std::make_shared<engine::sdk::SocialSdk>(c);
  }
  if (!eventAnalyticsSdk) {
    engine::sdk::EventAnalyticsConfig c;
    c.eventsFile = engine::sdk::JsonLinesFile::DefaultPath();
    eventAnalyticsSdk = std::make_shared<engine::sdk::EventAnalyticsSdk>(c);
  }
  if (!attributionSdk) {
    engine::sdk::AttributionConfig c;
    c.eventsFile = engine::sdk::JsonLinesFile::DefaultPath();
    attributionSdk = std::make_shared<engine::sdk::AttributionSdk>(c);
  }
  if (!advertisingIdSdk) advertisingIdSdk = std::make_shared<engine::sdk::AdvertisingIdSdk>();
}

void ServicesController::InitServices() {
  Init();
  // A flag apart from isInit, because an accessor may bind the basic services well before the SDKs
  // start. Until this method has run, Ads and DataRemote return null.
  if (isInitAllServices) return;
  isInitAllServices = true;
  MakeMissingSdks();

  // A missing flag reads as true, which marks a first launch. The stored flag is cleared at once,
  // while the member stays true for the whole run so that SetUpAbTest can tell new installs apart.
  m_IsNewInstall = m_DataNormal->GetBool(SERVICE_FIRST_TIME, true);
  if (m_IsNewInstall) m_DataNormal->SetBool(SERVICE_FIRST_TIME, false);

  engine::Ref<ServicesController> self(this);
  auto facebook = std::make_shared<SetUpFacebookModule>(socialSdk);
  m_SetUpFacebook = facebook;
  // A failed social start-up is still announced: the game goes on without it.
  facebook->Init([self](bool) {
    if (ServicesController* c = self.Get()) c->RaiseInitEvent(EventList::Service::FACEBOOK_LOADED);
  });
  auto firebase = std::make_shared<SetUpFirebaseModule>(eventAnalyticsSdk);
  m_SetUpFirebase = firebase;
  firebase->Init([self](bool isReady) {
    // Unlike the social SDK, a failed start here is not announced, so it triggers neither the
    // cached events nor the remote load in OnEventRaise.
    if (!isReady) return;
    if (ServicesController* c = self.Get()) c->RaiseInitEvent(EventList::Service::FIREBASE_LOADED);
  });

  // Placeholder until the ad SDK answers.
  m_Ads = std::make_shared<AdsMock>(false);
  m_ABTest = std::make_shared<AnalyticABTestModule>(m_DataNormal);

  m_ListAnalytics.clear();
  m_KochavaAnalytic.reset();
  if (engine::Application::isDevelopment() || config.IsTestNoAnalytic) {
    m_ListAnalytics.push_back(std::make_shared<AnalyticEventMock>());
  } else {
    m_ListAnalytics.push_back(std::make_shared<FBAnalyticEvent>(socialSdk));
    m_ListAnalytics.push_back(std::make_shared<FirebaseAnalyticModule>(m_SetUpFirebase, eventAnalyticsSdk));
    // Held twice: in the list for ordinary events, and under its own type for the ad calls the
    // common interface does not serve here. It stays null in the mock branch, so the ad callbacks
    // test it first.
    m_KochavaAnalytic = std::make_shared<KochavaAnalyticModule>(config.kochavaConfig.androidID,
                                                                config.kochavaConfig.iosID, attributionSdk);
    m_ListAnalytics.push_back(m_KochavaAnalytic);
  }

  m_DataRemote = m_DataNormal;
  InitAdsAfterGDPR();
  // The back ends start before the tests are set up, because a test's callback sends its event and
  // user property through this list.
  for (auto& analytic : m_ListAnalytics) analytic->Init();
  for (const ABTestConfig& test : config.abTestConfigs) SetUpAbTest(test, config.bundleVersion);
}

void ServicesController::InitAdsAfterGDPR() {
  if (engine::Application::isDevelopment()) {
    m_Ads = std::make_shared<AdsMock>(config.IsEditorAdsLoaded);
  } else {
    if (!adMediationSdk) adMediationSdk = std::make_shared<engine::sdk::AdMediationSdk>();
    // Set only in this branch, so in development BehaviourUpdate ticks no ad SDK even if the scene
    // supplied one.
    m_AdSdk = adMediationSdk;
    auto module = std::make_shared<ApplovinModule>(m_AdSdk);
    m_Ads = module;
    engine::Ref<ServicesController> self(this);
    module->Init(config.ApplovinConfig, true, true, [self](bool isDone) {
      ServicesController* c = self.Get();
      if (!isDone || !c || !c->m_Ads) return;
      // The loads are requested without callbacks, so INIT_AD_DONE tells listeners that the ad SDK
      // has started, not that an ad is ready. IsLoaded answers that.
      c->m_Ads->Load(AdsEnum::BANNER_BOTTOM, nullptr);
      c->m_Ads->Load(AdsEnum::INTERSTITIAL, nullptr);
      c->m_Ads->Load(AdsEnum::REWARD, nullptr);
      c->RaiseInitEvent(EventList::Service::INIT_AD_DONE);
    });
  }
  engine::Log::Info("Ads:" + m_Ads->ToString());
  engine::Ref<ServicesController> self(this);
  // Registered once the final ads service is in place; a handler set on the earlier placeholder
  // would be lost with it.
  m_Ads->SetOnClick(AdsEnum::BANNER_BOTTOM, [self] {
    if (ServicesController* c = self.Get()) c->PushEvent(kClickBannerAds, 1.0f, nullptr);
  });
}

// --- Lifecycle ---

void ServicesController::BehaviourAwake() {
  if (isInitAwake) return;
  // The main thread is recorded before the services exist, since they deliver results through the
  // dispatcher. The clock comes after Init because it needs both the time server and the service
  // record.
  MainThreadDispatcher::SetMainThread();
  Init();
  InitServices();
  StartServerClock();
  engine::StartRoutine(this, OneSecondTick());
  isInitAwake = true;
}

void ServicesController::StartServerClock() {
  std::string url = m_DataSecure->GetString(SERVER_URL_KEY, "");
  // A stored address wins over the module's own. The unchecked cast holds because
  // InitBindingInjection creates exactly a TimeServerModule; binding another type there would make
  // this undefined behaviour.
  if (url.empty()) url = static_cast<TimeServerModule&>(*m_TimeServer).REQUEST_URL();
  m_TimeServer->SetServerURL(url);
  m_TimeServer->SetCheckType(m_ServiceData->timeCheckType);
  // The address and the check type are both set by now, so the first automatic request already
  // uses them.
  m_TimeServer->RequestTimeAuto(60.0f, TimeServerCallback());
}

std::function<void(bool)> ServicesController::TimeServerCallback() {
  engine::Ref<ServicesController> self(this);
  return [self](bool isDone) {
    if (!isDone) return;
    ServicesController* c = self.Get();
    if (!c) return;
    // The counters are refreshed before the event goes out, so its listeners read the new values.
    // A failed answer has already returned and leaves the counters as they were.
    c->m_Retention->UpdateTimeNow();
    EventController::RaiseEvent(EventList::Service::UPDATE_TIME_SERVER, EventParam());
  };
}

void ServicesController::RequestTimeServer() {
  Init();
  m_TimeServer->RequestTimeNow(TimeServerCallback());
}

engine::Routine ServicesController::OneSecondTick() {
  for (;;) {
    // Each wait begins after the previous event has been handled, so missed seconds are not made
    // up: a stall of ten seconds gives one event, not ten.
    co_await engine::WaitRealtime{1.0f};
    EventController::RaiseEvent(EventList::Service::COUNT_ONE_SEC, EventParam(this));
  }
}

void ServicesController::BehaviourStart() {
  // Cleared before the queue is emptied, so a start-up event raised by one of the listeners goes
  // straight out. Still queued at that point, it would land in m_InitEvents with nothing left to
  // release it. The swap also keeps the loop's list unchanged while listeners run.
  m_IsInitializing = false;
  std::vector<std::string> queued;
  queued.swap(m_InitEvents);
  for (const std::string& name : queued) EventController::RaiseEvent(name, EventParam(this));
}

void ServicesController::BehaviourUpdate(float) {
  // The SDKs run in real time, whatever the game's time scale.
  const float dt = engine::Time::unscaledDeltaTime();
  if (m_AdSdk) m_AdSdk->Tick(dt);
  if (socialSdk) socialSdk->Tick(dt);
  if (eventAnalyticsSdk) eventAnalyticsSdk->Tick(dt);
  if (attributionSdk) attributionSdk->Tick(dt);
  if (advertisingIdSdk) advertisingIdSdk->Tick(dt);
  // The order matters: the ticks hand work to the SDKs, the optional wait lets them finish it, and
  // RunPending then delivers the answers they posted within this same frame.
  if (m_WaitAfterTicks) WaitForSdks();
  MainThreadDispatcher::RunPending();
}

void ServicesController::BehaviourPauseApp(bool isPause) {
  // A mobile system may end a paused app without a quit call, so pausing saves as well. Resuming
  // writes nothing.
  if (isPause) SaveData();
}

void ServicesController::BehaviourQuitApp() { SaveData(); }

void ServicesController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
  // Either SDK's event asks every back end to push its cache, so PushCachedEvents can run twice in
  // one start-up.
  if (gameEvent == EventList::Service::FACEBOOK_LOADED) {
    PushCachedEvents();
  } else if (gameEvent == EventList::Service::FIREBASE_LOADED) {
    PushCachedEvents();
    // The remote store is the plain store, which never calls back: no remote config arrives.
    engine::Ref<ServicesController> self(this);
    DataRemote()->Load([self] {
      if (ServicesController* c = self.Get()) c->RaiseInitEvent(EventList::Service::REMOTE_CONFIG_LOADED);
    });
  }
}

void ServicesController::RequestAdvertisingIdentifier(
    std::function<void(const engine::sdk::AdvertisingIdAnswer&)> onAnswer) {
  // This can be called before MakeMissingSdks has run, so the SDK is made on demand.
  if (!advertisingIdSdk) advertisingIdSdk = std::make_shared<engine::sdk::AdvertisingIdSdk>();
  // The platform answers on its own thread; the game hears it on the main one.
  advertisingIdSdk->RequestAdvertisingIdentifier(
      [done = std::move(onAnswer)](const engine::sdk::AdvertisingIdAnswer& answer) {
        // The answer is captured by value because the posted call may run after the reference has
        // ended.
        MainThreadDispatcher::Post([done, answer] {
          if (done) done(answer);
        });
      });
}

void ServicesController::RaiseInitEvent(std::string_view eventName) {
  if (m_IsInitializing) {
    // The name is copied into an owned string, since the text behind the view need not last until
    // BehaviourStart.
    m_InitEvents.emplace_back(eventName);
    return;
  }
  EventController::RaiseEvent(eventName, EventParam(this));
}

void ServicesController::SaveData() {
  Init();
  // The record goes into the secure store first, so the save below includes it. The two stores are
  // saved independently: if the plain one fails, that is logged and the secure one is still tried.
  m_DataSecure->SetObject(SERVICE_DATA_KEY, *m_ServiceData);
  if (!m_DataNormal->Save()) engine::Log::Error("Could not store preference value");
  if (!m_DataSecure->Save()) engine::Log::Error("Could not store preference value");
}

// --- Accessors ---

std::shared_ptr<IDataService> ServicesController::DataNormal() {
  Init();
  return m_DataNormal;
}
std::shared_ptr<IDataService> ServicesController::DataSecure() {
  Init();
  return m_DataSecure;
}
std::shared_ptr<IDataService> ServicesController::DataRemote() {
  Init();
  return m_DataRemote;
}
std::shared_ptr<IJsonService> ServicesController::Json() {
  Init();
  return m_Json;
}
std::shared_ptr<IAdsService> ServicesController::Ads() {
  Init();
  return m_Ads;
}
std::shared_ptr<IAnalyticABTestService> ServicesController::ABTest() {
  Init();
  return m_ABTest;
}
std::shared_ptr<ITimeServer> ServicesController::TimeServer() {
  Init();
  return m_TimeServer;
}
std::shared_ptr<IUserLocation> ServicesController::Location() {
  Init();
  return m_Location;
}
std::shared_ptr<engine::net::HttpClient> ServicesController::Http() {
  Init();
  return m_Http;
}

// --- Advertisements ---

bool ServicesController::IsCanShowFullAds() {
  Init();
  // Tells only whether an ad is loaded; the no-ads flags are applied by the methods that show one.
  return m_Ads && m_Ads->IsLoaded(AdsEnum::INTERSTITIAL);
}

bool ServicesController::IsCanShowFullAdsWithTime(float timeCondition) {
  // A negative time means no full ad has been shown in this run, so there is nothing to wait for.
  // With the last ad at 100 s and a condition of 30, the answer is false at 125 s and depends on
  // loading from 130 s.
  if (lastFullAdsTime < 0.0f) return IsCanShowFullAds();
  if (RealTimeNow() - lastFullAdsTime >= timeCondition) return IsCanShowFullAds();
  return false;
}

bool ServicesController::ShowFullAdsWithTime(float timeCondition, Action onClose, Action onCanShow) {
  Init();
  const bool isTimeOk = lastFullAdsTime < 0.0f || RealTimeNow() - lastFullAdsTime >= timeCondition;
  if (!config.IsNoAds && !m_ServiceData->isNoAds && isTimeOk) {
    ShowFullAds(std::move(onClose), std::move(onCanShow), nullptr);
    // True means the request was passed on, not that an ad appeared. ShowFullAds may still skip it
    // or fail, and it runs onClose in those cases too.
    return true;
  }
  Invoke(onClose);
  return false;
}

void ServicesController::ShowFullAds(Action onClose, Action onCanShow, Action onCantShow) {
  Init();
  // A skipped ad runs onClose alone, so the game continues, but neither onCanShow nor onCantShow
  // is told anything.
  if (config.IsNoAds || engine::Application::isDevelopment() || m_ServiceData->isNoAds || !m_Ads) {
    Invoke(onClose);
    return;
  }
  engine::Ref<ServicesController> self(this);
  // The callbacks are captured by value and still run if the controller is gone by then; only the
  // counting and the timing are left out.
  m_Ads->Show(AdsEnum::INTERSTITIAL, [self, onClose, onCanShow, onCantShow](const AdsEventArgs& result) {
    ServicesController* c = self.Get();
    if (result.isSuccess) {
      if (c) {
        c->PushEvent(kShowFullAd, 1.0f, nullptr);
        if (c->m_KochavaAnalytic) c->m_KochavaAnalytic->PushEventFullAd();
        c->lastFullAdsTime = RealTimeNow();
        // PushEvent has just raised the count, so with 49 ads before this one it reads 50 and the
        // milestone goes out. Checked before that push, it would come one ad late. Testing for
        // equality keeps later ads from repeating it.
        if (c->m_EventCount->GetCount(kShowFullAd) == 50) c->PushEvent(kInter50, 1.0f, nullptr);
      }
      Invoke(onCanShow);
    } else {
      Invoke(onCantShow);
    }
    Invoke(onClose);
  });
}

void ServicesController::ShowRewardAds(Action onClose, Action onSkip, bool isResetInterCD) {
  Init();
  // Here onClose is the path that grants the reward, so these cases grant it without an ad. The
  // service record's isNoAds is not enough for that; rewards have their own flag.
  if (engine::Application::isDevelopment() || config.IsNoAds || m_ServiceData->isNoAdsReward) {
    Invoke(onClose);
    return;
  }
  engine::Log::Info("Show reward ads");
  if (m_Ads && m_Ads->IsLoaded(AdsEnum::REWARD)) {
    engine::Ref<ServicesController> self(this);
    m_Ads->Show(AdsEnum::REWARD, [self, onClose, onSkip, isResetInterCD](const AdsEventArgs& result) {
      if (!result.isSuccess) {
        Invoke(onSkip);
        return;
      }
      if (ServicesController* c = self.Get()) {
        // Lets a reward ad count as a full ad for spacing: shown at 200 s, it holds back an
        // interstitial with a 30-second condition until 230 s.
        if (isResetInterCD) c->lastFullAdsTime = RealTimeNow();
        if (c->m_KochavaAnalytic) c->m_KochavaAnalytic->PushEventRewardAd();
        c->PushEvent(kShowRewardAd, 1.0f, nullptr);
        if (c->m_EventCount->GetCount(kShowRewardAd) == 15) c->PushEvent(kReward15, 1.0f, nullptr);
      }
      // An ad that was shown but skipped has already been counted and may have restarted the
      // spacing; only the caller's outcome differs.
      Invoke(result.isSkip ? onSkip : onClose);
    });
  } else if (m_ServiceData->isInterFallbackForReward) {
    // The callbacks shift place: a shown interstitial runs onClose as its onCanShow, and a failed
    // one runs onSkip. The first argument is null because ShowFullAds calls it after either
    // result, which would grant the reward after a failure too.
    ShowFullAds(nullptr, std::move(onClose), std::move(onSkip));
  } else {
    Invoke(onSkip);
  }
}

void ServicesController::WaitForSdks() {
  m_WaitAfterTicks = true;
  if (adMediationSdk) adMediationSdk->WaitIdle();
  if (socialSdk) socialSdk->WaitIdle();
  if (eventAnalyticsSdk) eventAnalyticsSdk->WaitIdle();
  if (attributionSdk) attributionSdk->WaitIdle();
  if (advertisingIdSdk) advertisingIdSdk->WaitIdle();
}

bool ServicesController::IsRewardLoaded() {
  if (engine::Application::isDevelopment()) return m_IsRewardLoaded;
  Init();
  return m_Ads && m_Ads->IsLoaded(AdsEnum::REWARD);
}

bool ServicesController::IsConfigNoAds() {
  engine::Log::Info("config:" + Json()->ToJson(config));
  return config.IsNoAds;
}

void ServicesController::ActiveNoAds(bool isActive) {
  Init();
  // The flag changes before the banner call, which reads it. When ads are turned back on, a flag
  // still set would make SetActiveBanner refuse to show the banner.
  m_ServiceData->isNoAds = isActive;
  SaveData();
  SetActiveBanner(AdsEnum::BANNER_BOTTOM, !isActive);
}

void ServicesController::SetActiveBanner(AdsEnum, bool isActive) {
  Init();
  // Only showing is refused. Hiding passes, so ActiveNoAds can take the banner down just after
  // setting the flag.
  if (m_ServiceData->isNoAds && isActive) return;
  if (!m_Ads) return;
  // Only the bottom banner is ever placed.
  if (isActive)
    m_Ads->Show(AdsEnum::BANNER_BOTTOM, nullptr);
  else
    m_Ads->Hide(AdsEnum::BANNER_BOTTOM);
}

// --- Analytics ---

void ServicesController::PushEvent(const TrackingEvent::AnalyticEvent& trackingEvent) {
  PushEvent(trackingEvent.Name(), trackingEvent.GetValue(), trackingEvent.GetParams());
}

void ServicesController::PushEvent(std::string_view eventName, float value,
                                   std::shared_ptr<AnalyticParams> params) {
  Init();
  // A caller's map is written to, not copied: its entries "count", "Dx" and "Dy" are replaced and
  // remain after the call. A map kept for several events therefore carries the latest stamps.
  if (!params) params = std::make_shared<AnalyticParams>();
  (*params)["count"] = m_EventCount->IncreaseCount(eventName);
  (*params)["Dx"] = m_Retention->DistinctDaysCount();
  (*params)["Dy"] = m_Retention->DaysSinceFirstUseCount();
  for (auto& analytic : m_ListAnalytics) analytic->PushEvent(eventName, value, params);
}

void ServicesController::PushCachedEvents() {
  for (auto& analytic : m_ListAnalytics) analytic->PushCachedEvents();
}

void ServicesController::SetUserProperty(std::string_view name, std::string_view property) {
  // Does not bind or queue anything: before InitServices has filled the list, the property reaches
  // no back end.
  for (auto& analytic : m_ListAnalytics) analytic->SetUserProperty(name, property);
}

void ServicesController::SetUpAbTest(const ABTestConfig& test, int versionCode) {
  Init();
  if (!m_ABTest) m_ABTest = std::make_shared<AnalyticABTestModule>(m_DataNormal);
  engine::Ref<ServicesController> self(this);
  // Copied because the callback may run after the caller's test configuration has gone.
  const std::string keyName = test.KeyName;
  m_ABTest->SetUpTest(test, versionCode, m_IsNewInstall, [self, keyName](const std::string& eventName) {
    engine::Log::Info("AB Test event:" + eventName);
    ServicesController* c = self.Get();
    if (!c) return;
    auto params = std::make_shared<AnalyticParams>();
    (*params)["version"] = eventName;
    // Each test reports under its own KeyName with the variant as "version", while the user
    // property below has one name shared by all tests.
    c->PushEvent(keyName, 1.0f, params);
    c->SetUserProperty("AB_Version", eventName);
  });
}

}  // namespace Tarsk
