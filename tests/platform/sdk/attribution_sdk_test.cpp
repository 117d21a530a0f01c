/*
 * Checks an attribution tracker from initialisation through event sending to teardown, on
 * simulated time. Settle moves that time on and lets the worker's outcome show, so it stands
 * between a call and the check that depends on it. The application id has to be set before
 * Initialize, and events reach the JSON lines file only after initialisation has succeeded. The
 * call log is separate from that file and also keeps calls that had no effect.
 */
#include "platform/sdk/attribution_sdk.hpp"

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

class AttributionSdkTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetConsoleEcho(false); }
  // Zero latency lets a single Settle finish initialisation; tests about waiting raise it
  // themselves.
  AttributionConfig Config(bool succeeds = true) {
    AttributionConfig c;
    c.initSucceeds = succeeds;
    c.initLatencySeconds = 0.0f;
    c.eventsFile = folder / "events.jsonl";
    return c;
  }
  // GoogleTest builds a new fixture object for every test, so each has its own TempFolder and
  // event file path.
  TempFolder folder;
};

TEST_F(AttributionSdkTest, InitialisationAnswersOnceOnTheWorkerWithItsOutcome) {
  struct Case {
    const char* what;
    bool configSucceeds;
    std::string appId;
    bool expect;
  };
  // The last row is configured to succeed, so its false answer comes from the empty application id
  // alone.
  const Case cases[] = {
      {"succeeds", true, "tracker-app", true},
      {"fails by configuration", false, "tracker-app", false},
      {"fails without an application id", true, "", false},
  };
  for (const Case& c : cases) {
    AttributionSdk sdk(Config(c.configSucceeds));
    std::mutex mutex;
    std::vector<std::pair<bool, std::thread::id>> answers;
    sdk.SetApplicationId(c.appId);
    sdk.Initialize([&](bool ok) {
      std::lock_guard lock(mutex);
      answers.emplace_back(ok, std::this_thread::get_id());
    });
    Settle(sdk, 1.0f);
    // A second round of time would bring out a repeated answer, which the size check below would
    // catch.
    Settle(sdk, 1.0f);
    EXPECT_EQ(sdk.IsInitialized(), c.expect) << c.what;
    std::lock_guard lock(mutex);
    ASSERT_EQ(answers.size(), 1u) << c.what;
    EXPECT_EQ(answers[0].first, c.expect) << c.what;
    EXPECT_NE(answers[0].second, std::this_thread::get_id()) << c.what;
    EXPECT_EQ(answers[0].second, sdk.WorkerThreadId()) << c.what;
  }
}

TEST_F(AttributionSdkTest, InitialisationTakesItsLatencyAndRepeatsAnswerTrueOnceDone) {
  AttributionConfig config = Config();
  config.initLatencySeconds = 0.5f;
  AttributionSdk sdk(config);
  // Atomic because the callbacks add to it on the worker. Adding a bool counts 1 for true and 0
  // for false.
  std::atomic<int> trues{0};
  sdk.SetApplicationId("app");
  sdk.Initialize([&](bool ok) { trues += ok; });
  sdk.Initialize([&](bool) { ADD_FAILURE() << "a second call while initialising is ignored"; });
  Settle(sdk, 0.4f);
  EXPECT_FALSE(sdk.IsInitialized());
  Settle(sdk, 0.1f);
  EXPECT_TRUE(sdk.IsInitialized());
  // Unlike the ignored call above, one made after success gets its own answer. With the first
  // callback that makes the total of 2.
  sdk.Initialize([&](bool ok) { trues += ok; });
  sdk.Initialize();  // no callback at all is fine
  Settle(sdk);
  EXPECT_EQ(trues.load(), 2);
}

TEST_F(AttributionSdkTest, SettingsAreKeptAndTheIdIsFixedOnceInitialisationBegins) {
  AttributionSdk sdk(Config());
  EXPECT_EQ(sdk.logLevel(), AttributionLogLevel::Error);
  EXPECT_FALSE(sdk.retrievesAttribution());
  sdk.SetLogLevel(AttributionLogLevel::Info);
  sdk.SetRetrieveAttribution(true);
  sdk.SetApplicationId("first");
  sdk.Initialize();
  sdk.SetApplicationId("second");  // too late
  Settle(sdk);
  EXPECT_EQ(sdk.logLevel(), AttributionLogLevel::Info);
  EXPECT_TRUE(sdk.retrievesAttribution());
  EXPECT_TRUE(sdk.IsInitialized());
  // The log keeps call order and includes the late id. The last entry comes from the IsInitialized
  // check just above, while the logLevel and retrievesAttribution getters leave no entry.
  const std::vector<SdkCall> expected{{"SetLogLevel", {"Info"}},        {"SetRetrieveAttribution", {"true"}},
                                      {"SetApplicationId", {"first"}},  {"Initialize", {}},
                                      {"SetApplicationId", {"second"}}, {"IsInitialized", {}}};
  EXPECT_EQ(sdk.callLog().Calls(), expected);
}

TEST_F(AttributionSdkTest, StandardEventsAreSentOnlyOnceInitialised) {
  AttributionConfig config = Config();
  config.initLatencySeconds = 1.0f;
  AttributionSdk sdk(config);
  sdk.SetApplicationId("app");
  sdk.SendStandardEvent(AttributionEventType::AdView);  // before Initialize
  sdk.Initialize();
  sdk.SendStandardEvent(AttributionEventType::AdView);  // while initialising
  // Puts the clock at 1.0, the time expected in the first line; the later 0.5 makes the second
  // event 1.5.
  Settle(sdk, 1.0f);
  sdk.SendStandardEvent(AttributionEventType::AdView);
  Settle(sdk, 0.5f);
  sdk.SendStandardEvent(AttributionEventType::Achievement);
  // No Settle follows the last event, so its line is expected in the file as soon as
  // SendStandardEvent returns.
  const auto lines = ReadJsonLines(folder / "events.jsonl");
  // Four sends give two lines: the early ones are dropped, not held back until initialisation is
  // done.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(
      lines[0],
      nlohmann::json::parse(
          R"({"sdk":"attribution","call":"SendStandardEvent","name":"AdView","params":{},"time":1.0})"));
  EXPECT_EQ(lines[1]["name"], "Achievement");
  EXPECT_DOUBLE_EQ(lines[1]["time"].get<double>(), 1.5);
  EXPECT_EQ(sdk.callLog().Count("SendStandardEvent"), 4u);
}

TEST_F(AttributionSdkTest, AFailedTrackerSendsNothing) {
  AttributionSdk sdk(Config(false));
  sdk.SetApplicationId("app");
  sdk.Initialize();
  Settle(sdk);
  sdk.SendStandardEvent(AttributionEventType::Achievement);
  // The file is not even created when there is nothing to write.
  EXPECT_FALSE(std::filesystem::exists(folder / "events.jsonl"));
}

TEST_F(AttributionSdkTest, DestructionDropsAnInitialisationStillWaitingForTime) {
  // The callback takes its own copy of this pointer, so the use count shows whether the callback
  // still exists.
  auto answered = std::make_shared<std::atomic<int>>(0);
  {
    AttributionConfig config = Config();
    config.initLatencySeconds = 3.0f;
    AttributionSdk sdk(config);
    sdk.SetApplicationId("app");
    sdk.Initialize([answered](bool) { ++*answered; });
    // Leaves one second of the three to go, so the request is still pending when the block ends.
    sdk.Tick(2.0f);
  }
  EXPECT_EQ(answered->load(), 0);
  // Back to one owner: the dropped callback was destroyed along with the sdk, not just left
  // uncalled.
  EXPECT_EQ(answered.use_count(), 1);
}

}  // namespace
