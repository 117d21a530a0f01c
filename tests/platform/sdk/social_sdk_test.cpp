/*
 * Drives SocialSdk through start-up, event calls and destruction, and checks the results in
 * completion callbacks, the JSON lines file and the call log. Each test builds an SDK from Config,
 * whose events file lies in the fixture's temporary folder, then moves virtual time on with Settle
 * or Tick, since an Init is answered only when its latency has passed. Completions run on the
 * SDK's worker thread, so they are recorded under a mutex and counted after settling. Events reach
 * the file only after a successful Init, so tests that expect lines settle before they log.
 */
#include "platform/sdk/social_sdk.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/log.hpp"
#include "sdk_test_support.hpp"

using namespace engine::sdk;
using sdk_test::ReadJsonLines;
using sdk_test::Settle;
using sdk_test::TempFolder;

namespace {

// Counts completions and remembers each one's thread.
struct Completions {
  std::mutex mutex;
  std::vector<std::thread::id> threads;
  // The function keeps only `this`, so the object must stay alive until the last completion has
  // run; the tests settle the SDK before it goes out of scope.
  std::function<void()> Callback() {
    return [this] {
      std::lock_guard lock(mutex);
      threads.push_back(std::this_thread::get_id());
    };
  }
  std::size_t Count() {
    std::lock_guard lock(mutex);
    return threads.size();
  }
};

class SocialSdkTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetConsoleEcho(false); }
  // Zero latency lets one Settle finish an Init. A test that needs a longer one changes the
  // returned config before it builds the SDK.
  SocialSdkConfig Config(bool succeeds = true) {
    SocialSdkConfig c;
    c.initSucceeds = succeeds;
    c.initLatencySeconds = 0.0f;
    c.eventsFile = folder / "events.jsonl";
    return c;
  }
  TempFolder folder;
};

TEST_F(SocialSdkTest, InitCompletesOnceOnTheWorkerWhateverTheOutcome) {
  struct Case {
    const char* what;
    bool configSucceeds;
    std::string appId;
    // A completion says that Init has ended, not that it worked, so the outcome has to be asked
    // for separately.
    bool expectInitialised;
  };
  const Case cases[] = {
      {"succeeds", true, "app", true},
      {"fails by configuration", false, "app", false},
      {"fails without an application id", true, "", false},
  };
  for (const Case& c : cases) {
    SocialSdk sdk(Config(c.configSucceeds));
    Completions done;
    SocialSettings settings;
    settings.appId = c.appId;
    sdk.Init(settings, done.Callback());
    EXPECT_FALSE(sdk.IsInitialized()) << c.what << ": not before the answer";
    Settle(sdk, 1.0f);
    // A second round gives a repeated completion the chance to show up; the count must still be 1.
    Settle(sdk, 1.0f);
    EXPECT_EQ(sdk.IsInitialized(), c.expectInitialised) << c.what;
    // Stops the test on a wrong count, because threads[0] below would be out of range in an empty
    // vector.
    ASSERT_EQ(done.Count(), 1u) << c.what;
    EXPECT_NE(done.threads[0], std::this_thread::get_id()) << c.what;
    EXPECT_EQ(done.threads[0], sdk.WorkerThreadId()) << c.what;
  }
}

TEST_F(SocialSdkTest, InitTakesItsLatencyInVirtualTime) {
  SocialSdkConfig config = Config();
  config.initLatencySeconds = 0.8f;
  SocialSdk sdk(config);
  Completions done;
  sdk.Init(done.Callback());
  // Seven steps of 0.1 s make 0.7 s, short of the 0.8 s latency; the eighth step below reaches it.
  for (int i = 0; i < 7; ++i) Settle(sdk, 0.1f);
  EXPECT_FALSE(sdk.IsInitialized());
  EXPECT_EQ(done.Count(), 0u);
  Settle(sdk, 0.1f);
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(done.Count(), 1u);
}

TEST_F(SocialSdkTest, ASecondInitWhileInitialisingIsIgnoredAndOneAfterwardsOnlyCompletesAgain) {
  SocialSdkConfig config = Config();
  config.initLatencySeconds = 1.0f;
  SocialSdk sdk(config);
  // Separate counters tell which Init was answered: 1 for the call at the start, 0 for the one
  // made while it is pending, 1 for the one made after success.
  Completions first, during, after;
  sdk.Init(first.Callback());
  sdk.Init(during.Callback());
  Settle(sdk, 1.0f);
  sdk.Init(after.Callback());
  Settle(sdk);
  EXPECT_EQ(first.Count(), 1u);
  EXPECT_EQ(during.Count(), 0u);
  EXPECT_EQ(after.Count(), 1u);
  EXPECT_TRUE(sdk.IsInitialized());
}

TEST_F(SocialSdkTest, AFailedInitMayBeTriedAgain) {
  SocialSdk sdk(Config());
  Completions done;
  // The failure completes as well, so this call counts 1 and the retry brings the count to 2.
  sdk.Init(SocialSettings{}, done.Callback());  // no application id
  Settle(sdk);
  EXPECT_FALSE(sdk.IsInitialized());
  sdk.Init(done.Callback());  // the settings asset has one
  Settle(sdk);
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(done.Count(), 2u);
}

TEST_F(SocialSdkTest, AppEventsReachTheFileWithEveryParameterTypeAndTheValueToSum) {
  SocialSdk sdk(Config());
  sdk.Init(nullptr);
  // These three virtual seconds are the "time":3.0 in the lines below.
  Settle(sdk, 3.0f);
  sdk.ActivateApp();
  sdk.LogAppEvent(
      "show_reward_ad_x_money", 1.0,
      {{"level", std::int64_t{4}}, {"win", true}, {"ratio", 0.5}, {"name", std::string("ab test-1")}});
  sdk.LogAppEvent("no_value");
  // The SDK is still alive here, so the lines must be in the file without waiting for its
  // destruction.
  const auto lines = ReadJsonLines(folder / "events.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  // Parsed JSON is compared, so key order and spacing in the file do not matter.
  EXPECT_EQ(lines[0], nlohmann::json::parse(
                          R"({"sdk":"social","call":"ActivateApp","name":"","params":{},"time":3.0})"));
  EXPECT_EQ(lines[1],
            nlohmann::json::parse(R"({"sdk":"social","call":"LogAppEvent","name":"show_reward_ad_x_money",
      "params":{"level":4,"win":true,"ratio":0.5,"name":"ab test-1"},"time":3.0,"value":1.0})"));
  EXPECT_TRUE(lines[1]["params"]["win"].is_boolean()) << "the social SDK keeps the game's types";
  EXPECT_FALSE(lines[2].contains("value")) << "no value to sum was given";
  EXPECT_EQ(lines[2]["name"], "no_value");
}

TEST_F(SocialSdkTest, BeforeInitialisationAppEventsAndActivationsAreDropped) {
  SocialSdkConfig config = Config();
  config.initLatencySeconds = 1.0f;
  SocialSdk sdk(config);
  sdk.ActivateApp();
  sdk.LogAppEvent("early", 1.0);
  sdk.Init(nullptr);
  // No virtual time has passed since Init, so its 1 s latency is still running.
  sdk.LogAppEvent("while_initialising");
  EXPECT_FALSE(std::filesystem::exists(folder / "events.jsonl"));
  // The call log counts dropped calls too: "early" and "while_initialising" make 2.
  EXPECT_EQ(sdk.callLog().Count("LogAppEvent"), 2u);
}

TEST_F(SocialSdkTest, TheCallLogShowsEachCallWithItsArguments) {
  SocialSdkConfig config = Config();
  config.eventsFile.clear();
  SocialSdk sdk(config);
  sdk.Init(nullptr);
  Settle(sdk);
  (void)sdk.IsInitialized();
  sdk.ActivateApp();
  sdk.LogAppEvent("win", 2.5, {{"level", std::int64_t{3}}, {"won", false}, {"who", std::string("me")}});
  sdk.LogAppEvent("plain");
  // Order counts, and queries such as IsInitialized are logged too. A missing value to sum shows
  // as "none", and text parameters are put in quotes.
  const std::vector<SdkCall> expected{{"Init", {"skarrow-social-app", "en_US"}},
                                      {"IsInitialized", {}},
                                      {"ActivateApp", {}},
                                      {"LogAppEvent", {"win", "2.5", "level=3", "won=false", "who=\"me\""}},
                                      {"LogAppEvent", {"plain", "none"}}};
  EXPECT_EQ(sdk.callLog().Calls(), expected);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "no path, no file";
}

TEST_F(SocialSdkTest, DestructionDropsAnInitStillWaitingForTime) {
  // Shared with the callback, so the counter outlives the SDK and its use count tells whether the
  // callback still exists.
  auto done = std::make_shared<std::atomic<int>>(0);
  {
    SocialSdkConfig config = Config();
    config.initLatencySeconds = 2.0f;
    SocialSdk sdk(config);
    sdk.Init([done] { ++*done; });
    // Only 1 s of the 2 s latency passes, so Init is still pending when the block destroys the
    // SDK.
    sdk.Tick(1.0f);
  }
  EXPECT_EQ(done->load(), 0);
  // A callback kept anywhere would hold a second reference and make this at least 2.
  EXPECT_EQ(done.use_count(), 1);
}

}  // namespace
