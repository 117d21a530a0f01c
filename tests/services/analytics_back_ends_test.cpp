/*
 * Checks how the analytics back ends turn the same PushEvent and SetUserProperty calls into SDK
 * calls, which are read back from each SDK's call log. The Firebase and social back ends hold
 * events while their SDK is not ready and send them when PushCachedEvents is called later. The
 * attribution tracker drops what comes too early, and the substitute only logs and counts. SDKs
 * are advanced by hand with Tick and WaitIdle, so the moment they become ready is under the test's
 * control.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log/log.hpp"
#include "platform/sdk/attribution_sdk.hpp"
#include "platform/sdk/event_analytics_sdk.hpp"
#include "platform/sdk/social_sdk.hpp"
#include "services/analytic_event_mock.hpp"
#include "services/fb_analytic_event.hpp"
#include "services/firebase_analytic_module.hpp"
#include "services/i_set_up_sdk_service.hpp"
#include "services/kochava_analytic_module.hpp"

using Tarsk::AnalyticParams;
using Args = std::vector<std::string>;

namespace {

// A set-up service whose readiness the test decides.
struct SwitchedSetUp : Tarsk::ISetUpSdkService {
  // The callback is dropped, so a module can learn of readiness only by asking, and the switch can
  // be turned at any point without a notice.
  void Init(std::function<void(bool)>) override {}
  Tarsk::SdkState GetState() override {
    return ready ? Tarsk::SdkState::Initialized : Tarsk::SdkState::Initializing;
  }
  bool IsReady() override { return ready; }
  bool ready = false;
};

// The map is shared rather than copied, so a test that keeps the pointer can still change it after
// a push.
std::shared_ptr<AnalyticParams> Params(AnalyticParams p) {
  return std::make_shared<AnalyticParams>(std::move(p));
}

class AnalyticsBackEndTest : public ::testing::Test {
 protected:
  AnalyticsBackEndTest() {
    engine::Log::SetConsoleEcho(false);
    engine::Log::SetFilter(engine::LogType::Log);
    engine::Log::ClearRecent();
  }

  // The analytics SDK as it is once its dependency check has passed.
  static std::shared_ptr<engine::sdk::EventAnalyticsSdk> AvailableAnalyticsSdk() {
    engine::sdk::EventAnalyticsConfig c;
    // Without latency a tick of zero seconds completes the check. WaitIdle must follow, so that
    // the SDK has finished its work before a test uses it.
    c.checkLatencySeconds = 0.0f;
    auto sdk = std::make_shared<engine::sdk::EventAnalyticsSdk>(c);
    sdk->CheckAndFixDependenciesAsync([](engine::sdk::DependencyStatus) {});
    sdk->Tick(0.0f);
    sdk->WaitIdle();
    return sdk;
  }
  static void StartSocial(engine::sdk::SocialSdk& sdk) {
    sdk.Init([] {});
    sdk.Tick(1.0f);
    sdk.WaitIdle();
  }
  // Keeps the order of the calls, so comparing the result checks number, order and arguments
  // together.
  static std::vector<Args> ArgsOf(const engine::sdk::SdkCallLog& log, std::string_view call) {
    std::vector<Args> out;
    for (const auto& c : log.CallsNamed(call)) out.push_back(c.args);
    return out;
  }
};

// --- Event-analytics back end ---

TEST_F(AnalyticsBackEndTest, FirebaseSendsTheValueFirstThenTheParametersItCanCarry) {
  auto setUp = std::make_shared<SwitchedSetUp>();
  setUp->ready = true;
  auto sdk = AvailableAnalyticsSdk();
  Tarsk::FirebaseAnalyticModule module(setUp, sdk);
  module.PushEvent("show_reward_ad_x_money", 1.0f,
                   Params({{"level", 7},
                           {"win", true},
                           {"ratio", 0.5f},
                           {"name", std::string("x")},
                           {"big", std::int64_t{5000000000}},
                           {"exact", 2.25}}));
  const auto sent = ArgsOf(sdk->callLog(), "LogEvent");
  ASSERT_EQ(sent.size(), 1u);
  // After the value the parameters come sorted by name, not in the order given above. Text is
  // quoted, numbers are not.
  EXPECT_EQ(sent[0], (Args{"show_reward_ad_x_money", "value=1", "big=5000000000", "exact=2.25", "level=7",
                           "name=\"x\"", "ratio=0.5"}))
      << "the bool \"win\" is left out";
  EXPECT_TRUE(engine::Log::RecentContains("Push Firebase Event: show_reward_ad_x_money, 1"));
}

TEST_F(AnalyticsBackEndTest, FirebaseNamesHaveSpacesAndHyphensReplaced) {
  // Characters are replaced one for one: two hyphens or two spaces become two underscores and are
  // not merged.
  const std::pair<const char*, const char*> cases[] = {
      {"ab boss-mode test", "ab_boss_mode_test"}, {"plain_name", "plain_name"}, {"a--b  c", "a__b__c"}};
  for (const auto& [given, sent] : cases) EXPECT_EQ(Tarsk::FirebaseAnalyticModule::SdkEventName(given), sent);

  auto setUp = std::make_shared<SwitchedSetUp>();
  setUp->ready = true;
  auto analyticsSdk = AvailableAnalyticsSdk();
  auto socialSdk = std::make_shared<engine::sdk::SocialSdk>();
  StartSocial(*socialSdk);
  Tarsk::FirebaseAnalyticModule firebase(setUp, analyticsSdk);
  Tarsk::FBAnalyticEvent social(socialSdk);
  // Both back ends get the same name and the same map, so any difference in what is sent comes
  // from the back end itself.
  auto params = Params({{"version", std::string("boss_off_v0")}});
  firebase.PushEvent("ab boss-mode", 1.0f, params);
  social.PushEvent("ab boss-mode", 1.0f, params);
  EXPECT_EQ(ArgsOf(analyticsSdk->callLog(), "LogEvent").at(0).at(0), "ab_boss_mode");
  EXPECT_EQ(ArgsOf(socialSdk->callLog(), "LogAppEvent").at(0).at(0), "ab boss-mode");
  EXPECT_TRUE(engine::Log::RecentContains("Push Firebase Event: ab boss-mode, 1")) << "logged unreplaced";
}

TEST_F(AnalyticsBackEndTest, FirebaseHoldsEventsAndPropertiesUntilReadyThenSendsThemInOrder) {
  auto setUp = std::make_shared<SwitchedSetUp>();
  auto sdk = AvailableAnalyticsSdk();
  Tarsk::FirebaseAnalyticModule module(setUp, sdk);
  auto first = Params({{"count", 1}});
  module.PushEvent("first", 1.0f, first);
  module.PushEvent("second", 2.0f, nullptr);
  // Three calls but two properties: the second value of "AB_Version" replaces the first while
  // waiting, which is why the flush later logs 2.
  module.SetUserProperty("AB_Version", "boss_off_v0");
  module.SetUserProperty("AB_Version", "boss_revive_v2");
  module.SetUserProperty("other", "x");
  EXPECT_TRUE(engine::Log::RecentContains("Push Firebase Event Failed: first"));
  (*first)["count"] = 3;  // the cache keeps the caller's map, so what it holds at the flush goes out

  module.PushCachedEvents();  // not ready yet: everything goes back, in order
  ASSERT_EQ(module.cachedEvents().size(), 2u);
  EXPECT_EQ(module.cachedEvents()[0].eventName, "first");
  EXPECT_EQ(module.cachedEvents()[1].eventName, "second");
  // The failed flush must not reach the SDK at all, or the real flush below would send events
  // twice.
  EXPECT_EQ(sdk->callLog().Count("LogEvent"), 0u);
  EXPECT_EQ(sdk->callLog().Count("SetUserProperty"), 0u);

  // Turning the switch sends nothing by itself; the cache is emptied by the next PushCachedEvents.
  // The log is cleared so that the messages checked below come from this flush.
  setUp->ready = true;
  engine::Log::ClearRecent();
  module.PushCachedEvents();
  // "count" goes out as 3, the value written after the push, and "second" carries no parameters
  // because its map was null.
  EXPECT_EQ(ArgsOf(sdk->callLog(), "LogEvent"),
            (std::vector<Args>{{"first", "value=1", "count=3"}, {"second", "value=2"}}));
  EXPECT_EQ(ArgsOf(sdk->callLog(), "SetUserProperty"),
            (std::vector<Args>{{"AB_Version", "boss_revive_v2"}, {"other", "x"}}))
      << "only the later value of a property";
  EXPECT_TRUE(engine::Log::RecentContains("Push Firebase Cached Events: 2"));
  EXPECT_TRUE(engine::Log::RecentContains("Set Firebase Cached Property: 2"));
  EXPECT_TRUE(module.cachedEvents().empty());
  EXPECT_TRUE(module.cachedProperties().empty());

  // Once ready, a property goes straight to the SDK without a flush.
  module.SetUserProperty("AB_Version", "now");
  EXPECT_EQ(ArgsOf(sdk->callLog(), "SetUserProperty").back(), (Args{"AB_Version", "now"}));
}

// --- Social back end ---

TEST_F(AnalyticsBackEndTest, TheSocialBackEndTakesEveryValueAndCachesUntilTheSdkIsUp) {
  // The SDK is created but not started yet, so the pushes that follow have to be cached.
  auto sdk = std::make_shared<engine::sdk::SocialSdk>();
  Tarsk::FBAnalyticEvent module(sdk);
  module.PushEvent("show_reward_ad_x_money", 1.0f, Params({{"level", 3}, {"win", false}}));
  module.PushEvent("lost", 1.0f, nullptr);
  EXPECT_TRUE(engine::Log::RecentContains("Push Facebook Event Failed: show_reward_ad_x_money"));
  module.PushCachedEvents();
  EXPECT_EQ(module.cachedEvents().size(), 2u) << "nothing is flushed while the SDK is down";
  EXPECT_EQ(sdk->callLog().Count("LogAppEvent"), 0u);

  StartSocial(*sdk);
  module.PushCachedEvents();
  EXPECT_TRUE(engine::Log::RecentContains("Push Facebook CachedEvents: 2"));
  // Here the value is sent without a name in front, and the bool that Firebase leaves out is kept
  // as "win=false".
  EXPECT_EQ(ArgsOf(sdk->callLog(), "LogAppEvent"),
            (std::vector<Args>{{"show_reward_ad_x_money", "1", "level=3", "win=false"}, {"lost", "1"}}));
  EXPECT_TRUE(module.cachedEvents().empty());

  // With the SDK up the push goes out directly, and a null map adds no arguments.
  module.PushEvent("win", 2.5f, nullptr);
  EXPECT_EQ(ArgsOf(sdk->callLog(), "LogAppEvent").back(), (Args{"win", "2.5"}));
  EXPECT_TRUE(engine::Log::RecentContains("Push Facebook Event: win, 2.5"));
  module.SetUserProperty("AB_Version", "x");  // the social SDK has no user properties
}

// --- Attribution ---

TEST_F(AnalyticsBackEndTest, TheAttributionTrackerStartsWithThePlatformsIdAndSendsOnlyWhenUp) {
  engine::sdk::AttributionConfig c;
  // The latency leaves a gap between construction, which already calls Initialize, and the SDK
  // being up. The first push falls into that gap.
  c.initLatencySeconds = 0.5f;
  auto sdk = std::make_shared<engine::sdk::AttributionSdk>(c);
  Tarsk::KochavaAnalyticModule module("android-id", "ios-id", sdk);
  // This build runs on a desktop, which is not Android.
  EXPECT_EQ(ArgsOf(sdk->callLog(), "SetApplicationId"), (std::vector<Args>{{"ios-id"}}));
  EXPECT_EQ(sdk->logLevel(), engine::sdk::AttributionLogLevel::Info);
  EXPECT_TRUE(sdk->retrievesAttribution());
  EXPECT_EQ(sdk->callLog().Count("Initialize"), 1u);

  module.PushEventFullAd();
  EXPECT_EQ(sdk->callLog().Count("SendStandardEvent"), 0u) << "not initialised yet";
  sdk->Tick(0.5f);
  sdk->WaitIdle();
  module.PushEventFullAd();
  module.PushEventRewardAd();
  // Neither a named event nor a user property adds a standard event. The list below therefore
  // holds just the two ad events, and the push made too early is missing because it was not
  // cached.
  module.PushEvent("win", 1.0f, nullptr);
  module.SetUserProperty("a", "b");
  EXPECT_EQ(ArgsOf(sdk->callLog(), "SendStandardEvent"), (std::vector<Args>{{"AdView"}, {"Achievement"}}));
  EXPECT_TRUE(engine::Log::RecentContains("kochava show full ad"));
  EXPECT_TRUE(engine::Log::RecentContains("kochava show reward ad"));
}

// --- Substitute ---

TEST_F(AnalyticsBackEndTest, TheSubstituteOnlyLogsWithTheParametersAsJson) {
  Tarsk::AnalyticEventMock mock;
  mock.PushEvent("buy_card", 1.0f, Params({{"card_free_chosen", 1}, {"win", true}, {"v", std::string("a")}}));
  mock.PushEvent("show_full_ad", 1.0f, nullptr);
  mock.SetUserProperty("AB_Version", "boss_off_v0");
  // The keys come out sorted by name, and unlike in Firebase the bool is included.
  EXPECT_TRUE(engine::Log::RecentContains(
      "AnalyticMockEvent buy_card: {\"card_free_chosen\":1,\"v\":\"a\",\"win\":true}"));
  EXPECT_TRUE(engine::Log::RecentContains("AnalyticMockEvent show_full_ad: null"));
  EXPECT_TRUE(engine::Log::RecentContains("AnalyticMock SetUserProperty: AB_Version; boss_off_v0"));
}

TEST_F(AnalyticsBackEndTest, TheSubstituteKeepsTheLatest1024CallsAndCountsThemAll) {
  Tarsk::AnalyticEventMock mock;
  // The value is the loop index, so it tells which pushes are still kept: 1500 less 1024 leaves
  // 476 dropped, and the oldest one kept is number 476. Every third push from 0 is a "win", which
  // makes 500 wins and 1000 losses.
  for (int i = 0; i < 1500; ++i) {
    mock.PushEvent(i % 3 == 0 ? "win" : "lost", static_cast<float>(i), nullptr);
    mock.SetUserProperty("level", std::to_string(i));
  }
  ASSERT_EQ(mock.events.size(), 1024u);
  EXPECT_FLOAT_EQ(mock.events.front().value, 476.0f) << "the oldest 476 are let go";
  EXPECT_FLOAT_EQ(mock.events.back().value, 1499.0f);
  ASSERT_EQ(mock.userProperties.size(), 1024u);
  EXPECT_EQ(mock.userProperties.front().property, "476");
  EXPECT_EQ(mock.CountOf("win"), 500) << "counts cover the pushes no longer kept";
  EXPECT_EQ(mock.CountOf("lost"), 1000);
  EXPECT_EQ(mock.CountOf("never"), 0);
}

}  // namespace
