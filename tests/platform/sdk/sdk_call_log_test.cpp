/*
 * Tests the bounded, thread-safe record of SDK calls that other tests use to see what was called.
 * Record adds a name with its arguments, and Calls, CallsNamed and Count look only at the calls
 * still kept, while TotalRecorded counts all that ever came in. The tests push past the bound,
 * clear the log and write from several threads at once.
 */
#include "platform/sdk/sdk_call_log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using engine::sdk::SdkCall;
using engine::sdk::SdkCallLog;

namespace {

TEST(SdkCallLogTest, KeepsCallsInOrderWithTheirArguments) {
  SdkCallLog log;
  log.Record("SetSdkKey", {"key-1"});
  log.Record("InitializeSdk");
  // An argument containing a comma must remain one argument, which a log that stored joined text
  // could not guarantee.
  log.Record("LoadInterstitial", {"inter, with a comma"});
  log.Record("LoadInterstitial", {"inter-2"});
  const std::vector<SdkCall> expected{{"SetSdkKey", {"key-1"}},
                                      {"InitializeSdk", {}},
                                      {"LoadInterstitial", {"inter, with a comma"}},
                                      {"LoadInterstitial", {"inter-2"}}};
  EXPECT_EQ(log.Calls(), expected);
  EXPECT_EQ(log.Count("LoadInterstitial"), 2u);
  EXPECT_EQ(log.Count("ShowInterstitial"), 0u);
  EXPECT_EQ(log.CallsNamed("LoadInterstitial"), (std::vector<SdkCall>{expected[2], expected[3]}));
  EXPECT_EQ(expected[0].ToString(), "SetSdkKey(key-1)");
  EXPECT_EQ(expected[1].ToString(), "InitializeSdk()");
  EXPECT_EQ((SdkCall{"LogEvent", {"a", "b=1"}}).ToString(), "LogEvent(a, b=1)");
}

TEST(SdkCallLogTest, TheBoundDropsTheOldestButCountsEverything) {
  SdkCallLog log(3);
  // Five calls against a bound of three: "0" and "1" fall out, "2" to "4" stay.
  for (int i = 0; i < 5; ++i) log.Record("Call", {std::to_string(i)});
  const auto calls = log.Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls.front().args, std::vector<std::string>{"2"});
  EXPECT_EQ(calls.back().args, std::vector<std::string>{"4"});
  EXPECT_EQ(log.TotalRecorded(), 5u);
  log.Clear();
  EXPECT_TRUE(log.Calls().empty());
  // Clear empties what is kept but leaves the running total alone.
  EXPECT_EQ(log.TotalRecorded(), 5u);
  SdkCallLog zero(0);  // a bound of nothing would keep nothing; it keeps the last call
  zero.Record("Only");
  EXPECT_EQ(zero.Calls().size(), 1u);
}

TEST(SdkCallLogTest, ARingWrappedManyTimesKeepsTheLastCallsInOrderWithTheirOwnArguments) {
  SdkCallLog log(4);
  for (int i = 0; i < 23; ++i) {
    std::vector<std::string> args;
    // Calls carry 0, 1 or 2 arguments in turn, so a call often pushes out one with more. Call 21
    // has none and displaces call 17, which had two; any leftovers would show in the comparison.
    for (int k = 0; k < i % 3; ++k) args.push_back(std::to_string(i) + "." + std::to_string(k));
    log.Record(i % 2 ? "Odd" : "Even", args);
  }
  // The last four of the 23 calls are 19 to 22, with 19 % 3 = 1, 2, 0 and 1 arguments.
  const std::vector<SdkCall> expected{
      {"Odd", {"19.0"}}, {"Even", {"20.0", "20.1"}}, {"Odd", {}}, {"Even", {"22.0"}}};
  EXPECT_EQ(log.Calls(), expected);
  EXPECT_EQ(log.Count("Odd"), 2u);
  EXPECT_EQ(log.CallsNamed("Even"), (std::vector<SdkCall>{expected[1], expected[3]}));
  EXPECT_EQ(log.TotalRecorded(), 23u);
  log.Clear();
  // After a clear in mid-ring, the next call must come back alone and first.
  log.Record("After");
  EXPECT_EQ(log.Calls(), (std::vector<SdkCall>{{"After", {}}}));
}

TEST(SdkCallLogTest, CallsFromManyThreadsAreAllKeptAndEachThreadsStayInOrder) {
  constexpr int kThreads = 4, kPerThread = 500;
  // The bound equals the total number of calls, 2000, so a missing one is a lost write and not an
  // eviction.
  SdkCallLog log(kThreads * kPerThread);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&log, t] {
      for (int i = 0; i < kPerThread; ++i) log.Record("T" + std::to_string(t), {std::to_string(i)});
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(log.TotalRecorded(), static_cast<std::size_t>(kThreads * kPerThread));
  for (int t = 0; t < kThreads; ++t) {
    const auto mine = log.CallsNamed("T" + std::to_string(t));
    ASSERT_EQ(mine.size(), static_cast<std::size_t>(kPerThread));
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(mine[i].args[0], std::to_string(i));
  }
}

}  // namespace
