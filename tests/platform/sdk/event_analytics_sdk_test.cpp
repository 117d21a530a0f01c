/*
 * Drives EventAnalyticsSdk through its public calls and checks what it leaves behind: the
 * dependency check's answer, the JSON-lines events file, the user properties and the call log. A
 * test builds a config, constructs the SDK, starts the check and settles it, because events and
 * properties are ignored until a check has ended as Available. Simulated time moves only through
 * Tick, so latencies are tested without sleeping, and WaitIdle makes the worker's callback visible
 * before the assertions. Log lines are read from the file straight after LogEvent returns, so
 * these tests rely on the write having happened inside the call.
 */
#include "platform/sdk/event_analytics_sdk.hpp"

#include <gtest/gtest.h>

#include <atomic>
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

class EventAnalyticsSdkTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetConsoleEcho(false); }

  // Zero latency lets a single Settle end the check. The file sits in the fixture's own temporary
  // folder, so the line counts in one test are not disturbed by another.
  EventAnalyticsConfig Config(DependencyStatus status = DependencyStatus::Available) {
    EventAnalyticsConfig c;
    c.dependencyStatus = status;
    c.checkLatencySeconds = 0.0f;
    c.eventsFile = folder / "events.jsonl";
    return c;
  }
  // Runs the check and waits for its answer.
  static void MakeReady(EventAnalyticsSdk& sdk) {
    // A null callback is accepted: the check still runs and changes the SDK's state, there is just
    // nobody to tell.
    sdk.CheckAndFixDependenciesAsync(nullptr);
    Settle(sdk);
  }

  TempFolder folder;
};

// Each status gets a fresh SDK, since the availability left by one check would colour the next.
// Only Available may turn IsAvailable() on; the other statuses still have to be reported
// unchanged.
TEST_F(EventAnalyticsSdkTest, TheDependencyCheckAnswersOnceOnTheWorkerWithTheConfiguredStatus) {
  const DependencyStatus statuses[] = {
      DependencyStatus::Available,
      DependencyStatus::UnavailableDisabled,
      DependencyStatus::UnavailableInvalid,
      DependencyStatus::UnavailableMissing,
      DependencyStatus::UnavailablePermission,
      DependencyStatus::UnavailableUpdateRequired,
      DependencyStatus::UnavailableUpdating,
      DependencyStatus::UnavailableOther,
  };
  for (DependencyStatus status : statuses) {
    EventAnalyticsSdk sdk(Config(status));
    std::mutex mutex;
    std::vector<std::pair<DependencyStatus, std::thread::id>> answers;
    // The callback runs on the worker thread while the vector belongs to the test thread, hence
    // the mutex around both the write here and the read below.
    sdk.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
      std::lock_guard lock(mutex);
      answers.emplace_back(s, std::this_thread::get_id());
    });
    Settle(sdk, 10.0f);
    // The second long tick gives a repeated answer the chance to appear; without it the size check
    // below could not tell once from once so far.
    Settle(sdk, 10.0f);
    std::lock_guard lock(mutex);
    ASSERT_EQ(answers.size(), 1u) << ToString(status);
    EXPECT_EQ(answers[0].first, status);
    EXPECT_NE(answers[0].second, std::this_thread::get_id());
    EXPECT_EQ(answers[0].second, sdk.WorkerThreadId());
    EXPECT_EQ(sdk.IsAvailable(), status == DependencyStatus::Available) << ToString(status);
  }
}

TEST_F(EventAnalyticsSdkTest, StatusNamesAreTheOnesTheGameLogs) {
  const std::pair<DependencyStatus, std::string_view> cases[] = {
      {DependencyStatus::Available, "Available"},
      {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
      {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
      {DependencyStatus::UnavailableOther, "UnavailableOther"},
  };
  for (const auto& [status, name] : cases) EXPECT_EQ(ToString(status), name);
}

TEST_F(EventAnalyticsSdkTest, TheCheckTakesItsLatencyAndTheSdkIsUsableFromTheTickThatEndsIt) {
  EventAnalyticsConfig config = Config();
  config.checkLatencySeconds = 1.5f;
  EventAnalyticsSdk sdk(config);
  std::atomic<int> answers{0};
  sdk.CheckAndFixDependenciesAsync([&](DependencyStatus) { ++answers; });
  // 1.4 of the 1.5 seconds have passed, so neither the state nor the callback may have moved yet.
  Settle(sdk, 1.4f);
  EXPECT_FALSE(sdk.IsAvailable());
  EXPECT_EQ(answers.load(), 0);
  // A bare Tick instead of Settle: availability is asserted before WaitIdle, which proves that the
  // state changes inside the tick and does not wait for the worker to deliver the callback.
  sdk.Tick(0.1f);
  EXPECT_TRUE(sdk.IsAvailable());
  sdk.WaitIdle();
  EXPECT_EQ(answers.load(), 1);
}

TEST_F(EventAnalyticsSdkTest, EventsReachTheFileWithTypedParametersInOrder) {
  EventAnalyticsSdk sdk(Config());
  MakeReady(sdk);
  // Moves the SDK's clock to 2.5 seconds before the first event, which is where the expected
  // "time":2.5 comes from.
  Settle(sdk, 2.5f);
  sdk.LogEvent("play_level", {{std::string(EventAnalyticsSdk::kParameterValue), 1.0},
                              {"level", 12},
                              {"count", std::int64_t{9000000000}},
                              {"ratio", 0.25},
                              {"version", "B"}});
  sdk.LogEvent("no_params");
  const auto lines = ReadJsonLines(folder / "events.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  const nlohmann::json first =
      nlohmann::json::parse(R"({"sdk":"analytics","call":"LogEvent","name":"play_level",
      "params":{"value":1.0,"level":12,"count":9000000000,"ratio":0.25,"version":"B"},"time":2.5})");
  EXPECT_EQ(lines[0], first);
  // The JSON library compares numbers by value, so 12 and 12.0 count as equal above. The integer
  // and floating-point types therefore need checks of their own.
  EXPECT_TRUE(lines[0]["params"]["level"].is_number_integer());
  EXPECT_TRUE(lines[0]["params"]["value"].is_number_float());
  std::vector<std::string> keys;
  // The plain json type sorts its object keys, which hides the order in the file. Parsing the same
  // text as ordered_json keeps the order as written.
  const auto ordered = nlohmann::ordered_json::parse(sdk_test::ReadTextLines(folder / "events.jsonl").at(0));
  for (const auto& [key, value] : ordered["params"].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"value", "level", "count", "ratio", "version"}))
      << "in call order";
  EXPECT_EQ(lines[1]["name"], "no_params");
  EXPECT_TRUE(lines[1]["params"].is_object() && lines[1]["params"].empty());
}

// Two ways to be unavailable: no check has been run, or one has ended with a failure status. In
// both, the calls must leave no file and no property, yet still appear in the call log.
TEST_F(EventAnalyticsSdkTest, BeforeTheCheckOrAfterAFailedOneNothingIsTakenIn) {
  for (bool runFailedCheck : {false, true}) {
    // A separate file name per round keeps the existence check of the second round independent of
    // the first.
    const auto file = folder / (runFailedCheck ? "failed.jsonl" : "unchecked.jsonl");
    EventAnalyticsConfig config = Config(DependencyStatus::UnavailableMissing);
    config.eventsFile = file;
    EventAnalyticsSdk sdk(config);
    if (runFailedCheck) MakeReady(sdk);
    sdk.LogEvent("win", {{"level", 3}});
    sdk.SetUserProperty("AB_Version", "A");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(sdk.UserProperties().empty());
    EXPECT_EQ(sdk.callLog().Count("LogEvent"), 1u) << "still recorded as called";
  }
}

TEST_F(EventAnalyticsSdkTest, NamesOutsideTheRulesAreDropped) {
  struct Case {
    std::string name;
    bool valid;
  };
  // Taken together, the cases ask for a letter first, then letters, digits or underscores, with a
  // length from 1 to the limit inclusive: 40 characters pass and 41 fail. The last name ends in a
  // two-byte UTF-8 letter, which must not pass as an ASCII one.
  const Case cases[] = {
      {"play_level", true},
      {"LEVEL_RESULT", true},
      {"a", true},
      {std::string(40, 'x'), true},
      {std::string(41, 'x'), false},
      {"", false},
      {"ab test", false},
      {"ab-test", false},
      {"_leading", false},
      {"9lives", false},
      {"caf\xc3\xa9", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EventAnalyticsSdk::IsValidName(c.name, 40), c.valid) << "'" << c.name << "'";
  // The same rule applies with the shorter limit for user properties, where 24 characters are the
  // last to pass.
  EXPECT_TRUE(
      EventAnalyticsSdk::IsValidName(std::string(24, 'p'), EventAnalyticsSdk::kMaxUserPropertyNameLength));
  EXPECT_FALSE(
      EventAnalyticsSdk::IsValidName(std::string(25, 'p'), EventAnalyticsSdk::kMaxUserPropertyNameLength));

  EventAnalyticsSdk sdk(Config());
  MakeReady(sdk);
  sdk.LogEvent("ab-test", {{"version", "A"}});                  // dropped whole
  sdk.LogEvent("ab_test", {{"version", "A"}, {"bad key", 1}});  // loses one parameter
  // One character over the property limit, so it must reach neither the file nor UserProperties().
  // Of the three calls only the second leaves a line.
  sdk.SetUserProperty(std::string(25, 'p'), "x");
  const auto lines = ReadJsonLines(folder / "events.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "ab_test");
  EXPECT_EQ(lines[0]["params"], nlohmann::json({{"version", "A"}}));
  EXPECT_TRUE(sdk.UserProperties().empty());
}

TEST_F(EventAnalyticsSdkTest, ALaterUserPropertyValueReplacesTheEarlierOne) {
  EventAnalyticsSdk sdk(Config());
  MakeReady(sdk);
  sdk.SetUserProperty("AB_Version", "A");
  sdk.SetUserProperty("country", "de");
  sdk.SetUserProperty("AB_Version", "B");
  // The replaced value keeps the place of the first setting: AB_Version stays ahead of country
  // although it was set again last.
  EXPECT_EQ(sdk.UserProperties(),
            (std::vector<std::pair<std::string, std::string>>{{"AB_Version", "B"}, {"country", "de"}}));
  const auto lines = ReadJsonLines(folder / "events.jsonl");
  ASSERT_EQ(lines.size(), 3u) << "every setting is received";
  EXPECT_EQ(lines[2],
            nlohmann::json::parse(R"({"sdk":"analytics","call":"SetUserProperty","name":"AB_Version",
                                                 "params":{"value":"B"},"time":0.0})"));
}

TEST_F(EventAnalyticsSdkTest, TheCallLogShowsEachCallWithItsArguments) {
  EventAnalyticsConfig config = Config();
  // An empty path switches the file off, while the call log goes on recording.
  config.eventsFile.clear();
  EventAnalyticsSdk sdk(config);
  MakeReady(sdk);
  sdk.LogEvent("win", {{"level", 3}, {"ratio", 0.5}, {"who", "me"}});
  sdk.SetUserProperty("AB_Version", "A");
  // String parameters are quoted in the log and numbers are not, so "3" and 3 can be told apart.
  // User property values are recorded bare.
  const std::vector<SdkCall> expected{{"CheckAndFixDependenciesAsync", {}},
                                      {"LogEvent", {"win", "level=3", "ratio=0.5", "who=\"me\""}},
                                      {"SetUserProperty", {"AB_Version", "A"}}};
  EXPECT_EQ(sdk.callLog().Calls(), expected);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "no path, no file";
}

TEST_F(EventAnalyticsSdkTest, DestructionDropsACheckStillWaitingForTime) {
  // The counter is shared with the callback, so its use count reveals whether the SDK still holds
  // the callback after destruction. A count of 1 means that only the test's own pointer is left.
  auto answered = std::make_shared<std::atomic<int>>(0);
  {
    EventAnalyticsConfig config = Config();
    config.checkLatencySeconds = 5.0f;
    EventAnalyticsSdk sdk(config);
    sdk.CheckAndFixDependenciesAsync([answered](DependencyStatus) { ++*answered; });
    // Four of the five seconds pass, so the check is still waiting when the scope ends.
    // Destruction must neither answer it nor keep its callback alive.
    sdk.Tick(4.0f);
  }
  EXPECT_EQ(answered->load(), 0);
  EXPECT_EQ(answered.use_count(), 1);
}

TEST_F(EventAnalyticsSdkTest, EventsFromSeveralThreadsAreWholeLines) {
  EventAnalyticsSdk sdk(Config());
  MakeReady(sdk);
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&sdk, t] {
      for (int i = 0; i < kEach; ++i) sdk.LogEvent("thread_" + std::to_string(t), {{"i", i}});
    });
  for (auto& th : threads) th.join();
  // Torn or interleaved writes would fail to parse in here or upset the expected count of 4 * 200
  // = 800 lines.
  const auto lines = ReadJsonLines(folder / "events.jsonl");
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kEach));
  // Holds the next index expected from each thread. Lines of different threads may mix freely, but
  // within one thread i must run 0, 1, 2 and so on without a gap.
  std::vector<int> next(kThreads, 0);
  for (const auto& line : lines) {
    // Skips the seven characters of "thread_" to get at the number.
    const int t = std::stoi(line["name"].get<std::string>().substr(7));
    EXPECT_EQ(line["params"]["i"], next[t]++) << "each thread's events stay in its order";
  }
}

}  // namespace
