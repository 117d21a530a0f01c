/*
 * Runs the services over simulated social, analytics and attribution SDKs and compares the calls
 * those SDKs logged with what the game pushed. A test sets SDK latencies or failures first, then
 * builds the game, lets time pass and reads the call logs or the events heard on the bus. An event
 * pushed to a back end whose SDK is not up yet is cached there and goes out once the SDK is ready.
 * The back ends have a fixed order, social, analytics, attribution, and some tests index the list
 * by it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/event_list.hpp"
#include "services/fb_analytic_event.hpp"
#include "services/firebase_analytic_module.hpp"
#include "services/kochava_analytic_module.hpp"
#include "services/set_up_facebook_module.hpp"
#include "services/set_up_firebase_module.hpp"
#include "support/services_fixture.hpp"

using Tarsk::SdkState;
using Args = std::vector<std::string>;
using Service = Tarsk::EventList::Service;

namespace {

class ServicesAnalyticsTest : public test::ServicesTest {
 protected:
  // The three real back ends over the simulated SDKs.
  static Tarsk::ServicesConfig RealBackEnds() {
    // The plain device configuration binds only the logging substitute; clearing this switch is
    // what brings in the real back ends.
    Tarsk::ServicesConfig c = DeviceConfig();
    c.IsTestNoAnalytic = false;
    return c;
  }
  static Tarsk::ABTestConfig BossTest() {
    Tarsk::ABTestConfig t;
    t.KeyName = "ab boss-mode";
    t.IsActive = true;
    t.ListEventsAB = {"boss_off_v0", "boss_plain_v1", "boss_revive_v2"};
    // With weights 0, 0 and 1 only the third variant can be drawn, so the random choice is
    // predictable: index 2, boss_revive_v2.
    t.ListRandomRatio = {0, 0, 1};
    return t;
  }
  static std::vector<Args> ArgsOf(const engine::sdk::SdkCallLog& log, std::string_view call) {
    std::vector<Args> out;
    for (const auto& c : log.CallsNamed(call)) out.push_back(c.args);
    return out;
  }
};

TEST_F(ServicesAnalyticsTest, SdkStartUpEventsAreHeldUntilStartInTheOrderTheSdksAnswered) {
  // The two delays equal the ticks given to these SDKs below, so each tick makes exactly that
  // SDK's answer due and the order of the answers is fixed.
  analyticsConfig.checkLatencySeconds = 0.1f;
  socialConfig.initLatencySeconds = 0.3f;
  BuildGame(RealBackEnds());
  // The SDKs answer one after the other before the first frame.
  analyticsSdk->Tick(0.1f);
  analyticsSdk->WaitIdle();
  Tarsk::MainThreadDispatcher::RunPending();
  sdk->Tick(0.0f);
  sdk->WaitIdle();
  Tarsk::MainThreadDispatcher::RunPending();
  socialSdk->Tick(0.3f);
  socialSdk->WaitIdle();
  Tarsk::MainThreadDispatcher::RunPending();
  EXPECT_TRUE(recorder->heard.empty());
  const std::vector<std::string> answered{std::string(Service::FIREBASE_LOADED),
                                          std::string(Service::INIT_AD_DONE),
                                          std::string(Service::FACEBOOK_LOADED)};
  // The answers have reached the services but stay in their queue, because no frame has run yet.
  EXPECT_EQ(services->queuedInitEvents(), answered);

  backend->StepFrame();
  EXPECT_TRUE(services->queuedInitEvents().empty());
  // The server clock's first refresh comes in the same frame; it is no start-up event.
  std::erase_if(recorder->heard, [](const auto& h) { return h.name == Service::UPDATE_TIME_SERVER; });
  ASSERT_EQ(recorder->Names(), answered);
  for (const auto& h : recorder->heard) {
    EXPECT_EQ(h.sender, services) << h.name;
    EXPECT_EQ(h.thread, std::this_thread::get_id()) << h.name;
  }
  EXPECT_EQ(services->setUpFacebook()->GetState(), SdkState::Initialized);
  EXPECT_EQ(services->setUpFirebase()->GetState(), SdkState::Initialized);
}

// FACEBOOK_LOADED is raised even when the social SDK fails to start, so it says only that the
// attempt is over. FIREBASE_LOADED is raised on success alone.
TEST_F(ServicesAnalyticsTest, AFailedSocialStartIsStillAnnouncedAFailedAnalyticsStartIsNot) {
  socialConfig.initSucceeds = false;
  analyticsConfig.dependencyStatus = engine::sdk::DependencyStatus::UnavailableMissing;
  BuildGame(RealBackEnds());
  Settle();
  EXPECT_EQ(recorder->CountOf(Service::FACEBOOK_LOADED), 1);
  EXPECT_EQ(recorder->CountOf(Service::FIREBASE_LOADED), 0);
  EXPECT_EQ(services->setUpFirebase()->GetState(), SdkState::FailInit);

  services->PushEvent("kept", 1.0f, nullptr);
  auto* firebase = dynamic_cast<Tarsk::FirebaseAnalyticModule*>(services->analytics().at(1).get());
  auto* social = dynamic_cast<Tarsk::FBAnalyticEvent*>(services->analytics().at(0).get());
  ASSERT_TRUE(firebase && social);
  // The failed SDKs never become ready, so the pushed event stays in both caches; the announcement
  // of the failed social start must not empty its cache.
  EXPECT_EQ(firebase->cachedEvents().size(), 1u) << "an SDK that never starts keeps its events";
  EXPECT_EQ(social->cachedEvents().size(), 1u);
}

TEST_F(ServicesAnalyticsTest, ANullParameterMapReachesEveryBackEndWithExactlyTheThreeStandardKeys) {
  BuildGame(RealBackEnds());
  Settle();
  const auto& list = services->analytics();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_NE(dynamic_cast<Tarsk::FBAnalyticEvent*>(list[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<Tarsk::FirebaseAnalyticModule*>(list[1].get()), nullptr);
  EXPECT_EQ(list[2].get(), services->kochavaAnalytic());

  // Dx and Dy are 1 on the first day of use, and count is 1 because this is the first push of this
  // name.
  services->PushEvent("reward_15", 1.0f, nullptr);
  EXPECT_EQ(ArgsOf(socialSdk->callLog(), "LogAppEvent"),
            (std::vector<Args>{{"reward_15", "1", "Dx=1", "Dy=1", "count=1"}}));
  EXPECT_EQ(ArgsOf(analyticsSdk->callLog(), "LogEvent"),
            (std::vector<Args>{{"reward_15", "value=1", "Dx=1", "Dy=1", "count=1"}}));
}

TEST_F(ServicesAnalyticsTest, EventsPushedBeforeTheAnalyticsSdkIsReadyGoOutInOrderOnceItIs) {
  // Five seconds is longer than Settle waits, so the pushes below meet an analytics SDK that is
  // still starting while the social one is up.
  analyticsConfig.checkLatencySeconds = 5.0f;
  BuildGame(RealBackEnds());
  Settle();
  services->PushEvent("early", 1.0f, nullptr);
  services->PushEvent("early", 1.0f, nullptr);
  services->SetUserProperty("AB_Version", "a_v0");
  // Unlike events, which are all kept, a property set twice while waiting goes out once with its
  // last value.
  services->SetUserProperty("AB_Version", "b_v1");
  EXPECT_EQ(ArgsOf(socialSdk->callLog(), "LogAppEvent").size(), 2u) << "the social SDK is already up";
  EXPECT_EQ(analyticsSdk->callLog().Count("LogEvent"), 0u);

  Seconds(5.0f);
  EXPECT_EQ(recorder->CountOf(Service::FIREBASE_LOADED), 1);
  EXPECT_EQ(ArgsOf(analyticsSdk->callLog(), "LogEvent"),
            (std::vector<Args>{{"early", "value=1", "Dx=1", "Dy=1", "count=1"},
                               {"early", "value=1", "Dx=1", "Dy=1", "count=2"}}))
      << "each with the parameters it had when pushed";
  EXPECT_EQ(ArgsOf(analyticsSdk->callLog(), "SetUserProperty"), (std::vector<Args>{{"AB_Version", "b_v1"}}));
}

TEST_F(ServicesAnalyticsTest, AnABTestIsReportedOnceThroughEveryBackEndAndSetsTheUserProperty) {
  Tarsk::ServicesConfig config = RealBackEnds();
  config.abTestConfigs = {BossTest()};
  config.bundleVersion = 12;
  BuildGame(config);
  Settle();
  EXPECT_EQ(
      ArgsOf(socialSdk->callLog(), "LogAppEvent"),
      (std::vector<Args>{{"ab boss-mode", "1", "Dx=1", "Dy=1", "count=1", "version=\"boss_revive_v2\""}}));
  // The analytics back end replaces the space and the hyphen, so "ab boss-mode" goes out as
  // "ab_boss_mode"; the social SDK gets the name unchanged.
  EXPECT_EQ(ArgsOf(analyticsSdk->callLog(), "LogEvent"),
            (std::vector<Args>{
                {"ab_boss_mode", "value=1", "Dx=1", "Dy=1", "count=1", "version=\"boss_revive_v2\""}}))
      << "cached at start-up, flushed once the SDK was ready, under the SDK's form of the name";
  EXPECT_EQ(ArgsOf(analyticsSdk->callLog(), "SetUserProperty"),
            (std::vector<Args>{{"AB_Version", "boss_revive_v2"}}));
  // The bundle version is stored under "Ver" followed by the test's key name.
  EXPECT_EQ(services->DataNormal()->GetInt("Verab boss-mode", 0), 12);

  // The next run of the installation keeps the variant and reports nothing.
  BuildGame(config);
  Settle();
  EXPECT_EQ(socialSdk->callLog().Count("LogAppEvent"), 0u);
  EXPECT_EQ(services->ABTest()->GetValue("ab boss-mode", 0), 2);
}

TEST_F(ServicesAnalyticsTest, TheAttributionTrackerHearsOfShownInterstitialsAndPaidRewards) {
  BuildGame(RealBackEnds());
  Settle();
  ASSERT_TRUE(attributionSdk->IsInitialized());
  services->ShowFullAds(nullptr, nullptr, nullptr);
  WatchShownAd();
  int rewards = 0;
  services->ShowRewardAds([&rewards] { ++rewards; }, nullptr, false);
  WatchShownAd();
  EXPECT_EQ(rewards, 1);
  // The interstitial gives AdView and the paid reward gives Achievement, in the order they were
  // watched.
  EXPECT_EQ(ArgsOf(attributionSdk->callLog(), "SendStandardEvent"),
            (std::vector<Args>{{"AdView"}, {"Achievement"}}));
  EXPECT_EQ(ArgsOf(attributionSdk->callLog(), "SetApplicationId"), (std::vector<Args>{{"attribution-ios"}}));
}

TEST_F(ServicesAnalyticsTest, TheTestSwitchOrDevelopmentBindOnlyTheLoggingSubstitute) {
  BuildGame(DeviceConfig());
  ASSERT_EQ(services->analytics().size(), 1u);
  EXPECT_NE(Analytics(), nullptr);
  EXPECT_EQ(services->kochavaAnalytic(), nullptr);

  // The environment is set before the build, since the back ends are chosen there. Development
  // wins even though this configuration asks for the real ones.
  engine::Application::set_environment(engine::Environment::Development);
  BuildGame(RealBackEnds());
  ASSERT_EQ(services->analytics().size(), 1u);
  EXPECT_NE(Analytics(), nullptr);
  services->ShowFullAds(nullptr, nullptr, nullptr);
  Settle();
  EXPECT_EQ(attributionSdk->callLog().Count("SendStandardEvent"), 0u);
}

}  // namespace
