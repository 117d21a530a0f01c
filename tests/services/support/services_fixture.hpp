#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/security_preferences.hpp"
#include "framework/base_behaviour.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_receivers.hpp"
#include "framework/pool.hpp"
#include "platform/app/application.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/game_object.hpp"
#include "platform/log/log.hpp"
#include "platform/sdk/ad_mediation_sdk.hpp"
#include "platform/store/memory_preference_store.hpp"
#include "services/ads_controller.hpp"
#include "services/analytic_event_mock.hpp"
#include "services/main_thread_dispatcher.hpp"
#include "services/services_controller.hpp"
#include "services/tracking_event/tracking_event_sources.hpp"

namespace test {

// Hears every event, with who sent it and on which thread.
class EventRecorder : public engine::Behaviour, public Tarsk::IEventListener {
  ENGINE_COMPONENT(EventRecorder)

 public:
  struct Heard {
    std::string name;
    engine::Object* sender;
    std::thread::id thread;
  };
  bool IsActive() override { return gameObject() && gameObject()->activeSelf(); }
  void OnEventRaise(std::string_view gameEvent, const Tarsk::EventParam& param) override {
    heard.push_back({std::string(gameEvent), param.sender.Get(), std::this_thread::get_id()});
  }
  int CountOf(std::string_view name) const {
    int n = 0;
    for (const auto& h : heard) n += h.name == name;
    return n;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& h : heard) out.push_back(h.name);
    return out;
  }
  std::vector<Heard> heard;
};

// The ad SDK answers within a frame unless a test says otherwise.
inline engine::sdk::AdMediationConfig QuickAdSdk() {
  engine::sdk::AdMediationConfig c;
  c.initLatencySeconds = 0.0f;
  c.loadLatencySeconds = 0.0f;
  c.bannerRetrySeconds = 0.0f;
  return c;
}

inline engine::sdk::SocialSdkConfig QuickSocialSdk() {
  engine::sdk::SocialSdkConfig c;
  c.initLatencySeconds = 0.0f;
  return c;
}
inline engine::sdk::EventAnalyticsConfig QuickAnalyticsSdk() {
  engine::sdk::EventAnalyticsConfig c;
  c.checkLatencySeconds = 0.0f;
  return c;
}
inline engine::sdk::AttributionConfig QuickAttributionSdk() {
  engine::sdk::AttributionConfig c;
  c.initLatencySeconds = 0.0f;
  return c;
}

inline Tarsk::AdsConfig TestAdIds() {
  Tarsk::AdsPlatformConfig ids{"sdk-key", "inter-unit", "banner-unit", "reward-unit"};
  Tarsk::AdsConfig c;
  c.android = ids;
  c.ios = ids;
  return c;
}

// Empty registries, an in-memory store, keyed secure store, and a clean dispatcher.
class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() {
    ResetRegistries();
    engine::Log::SetConsoleEcho(false);
    engine::Log::SetFilter(engine::LogType::Log);
    engine::Log::ClearRecent();
    store = std::make_shared<engine::MemoryPreferenceStore>();
    engine::PreferenceStore::SetCurrent(store);
    const std::uint8_t salt[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Tarsk::SecurityPreferences::Initialise(salt, "test key phrase", "test data phrase");
    engine::Application::set_environment(engine::Environment::Device);
  }
  ~ServicesTest() override {
    backend.reset();
    ResetRegistries();
    Tarsk::SecurityPreferences::Forget();
    engine::PreferenceStore::SetCurrent(nullptr);
    engine::Application::set_environment(engine::Environment::Device);
  }
  static void ResetRegistries() {
    Tarsk::EventController::ResetStatics();
    Tarsk::Controllers::Clear();
    Tarsk::Pool::Clear();
    Tarsk::BaseBehaviour::ClearFindCache();
    Tarsk::MainThreadDispatcher::Reset();
    Tarsk::TrackingEvent::TrackingEventSources::Clear();
    Tarsk::BaseController::m_DesignConfig = nullptr;
  }

  // The controllers as the scene has them: below the event controller. Awake has run on return.
  void BuildGame(Tarsk::ServicesConfig config = {}, engine::sdk::AdMediationConfig sdkConfig = QuickAdSdk()) {
    backend.reset();
    ResetRegistries();
    backend = std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{1080, 1920, 0.1f});
    sdk = std::make_shared<engine::sdk::AdMediationSdk>(sdkConfig);
    socialSdk = std::make_shared<engine::sdk::SocialSdk>(socialConfig);
    analyticsSdk = std::make_shared<engine::sdk::EventAnalyticsSdk>(analyticsConfig);
    attributionSdk = std::make_shared<engine::sdk::AttributionSdk>(attributionConfig);
    engine::Scene& scene = backend->scene();
    scene.BeginBuild();
    engine::GameObject* root = scene.CreateGameObject("EventController");
    root->AddComponent<Tarsk::EventController>();
    services = scene.CreateGameObject("ServicesController", root->transform())
                   ->AddComponent<Tarsk::ServicesController>();
    services->config = std::move(config);
    services->adMediationSdk = sdk;
    services->socialSdk = socialSdk;
    services->eventAnalyticsSdk = analyticsSdk;
    services->attributionSdk = attributionSdk;
    ads = scene.CreateGameObject("AdsController", root->transform())->AddComponent<Tarsk::AdsController>();
    if (moreControllers) moreControllers(scene, root->transform());
    recorder = scene.CreateGameObject("Recorder", root->transform())->AddComponent<EventRecorder>();
    scene.EndBuild();
  }
  static Tarsk::ServicesConfig DeviceConfig() {
    Tarsk::ServicesConfig c;
    c.ApplovinConfig = TestAdIds();
    c.IsTestNoAnalytic = true;  // the recording substitute; tests of the real back ends clear it
    c.kochavaConfig = {"attribution-android", "attribution-ios"};
    return c;
  }

  // Frames until what the SDK sent has reached the game.
  void Settle(int frames = 3) {
    for (int i = 0; i < frames; ++i) {
      backend->StepFrame();
      WaitSdks();
    }
    backend->StepFrame();
  }
  void WaitSdks() {
    sdk->WaitIdle();
    socialSdk->WaitIdle();
    analyticsSdk->WaitIdle();
    attributionSdk->WaitIdle();
  }
  // Virtual time runs far ahead of the SDK's worker thread, so every frame waits for the worker.
  void Seconds(float s) {
    const double end = backend->virtualSeconds() + s;
    while (backend->virtualSeconds() < end) {
      backend->StepFrame();
      WaitSdks();
    }
    Settle();
  }

  Tarsk::AnalyticEventMock* Analytics() {
    return dynamic_cast<Tarsk::AnalyticEventMock*>(services->analytics().at(0).get());
  }
  // Plays the full-screen ad on screen to its end, then lets its results arrive.
  void WatchShownAd() {
    sdk->CompleteShownAd();
    Settle();
  }

  std::shared_ptr<engine::MemoryPreferenceStore> store;
  std::unique_ptr<engine::HeadlessBackend> backend;
  // Further controllers a test puts after the services (in awake order), before the scene wakes.
  std::function<void(engine::Scene&, engine::Transform* root)> moreControllers;
  std::shared_ptr<engine::sdk::AdMediationSdk> sdk;
  std::shared_ptr<engine::sdk::SocialSdk> socialSdk;
  std::shared_ptr<engine::sdk::EventAnalyticsSdk> analyticsSdk;
  std::shared_ptr<engine::sdk::AttributionSdk> attributionSdk;
  // What BuildGame gives the analytics SDKs: answers within a frame unless a test says otherwise.
  engine::sdk::SocialSdkConfig socialConfig = QuickSocialSdk();
  engine::sdk::EventAnalyticsConfig analyticsConfig = QuickAnalyticsSdk();
  engine::sdk::AttributionConfig attributionConfig = QuickAttributionSdk();
  Tarsk::ServicesController* services = nullptr;
  Tarsk::AdsController* ads = nullptr;
  EventRecorder* recorder = nullptr;
};

}  // namespace test
