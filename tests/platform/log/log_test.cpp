/*
 * Tests the log's filter and its ring of recent lines, then the random generator's ranges and
 * seeding. Both keep static state, so the fixture clears the ring before a test and restores the
 * filter after it, and the random test seeds before drawing.
 */
#include "platform/log/log.hpp"

#include <gtest/gtest.h>

#include "platform/core/random.hpp"

using engine::Log;
using engine::LogType;

namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEcho(false);
    Log::ClearRecent();
  }
  // The filter outlives the test, and one left at Error would drop lines that later tests expect.
  void TearDown() override { Log::SetFilter(LogType::Log); }
};

TEST_F(LogTest, TheFilterDropsWhatIsBelowItButNeverExceptions) {
  struct Case {
    LogType filter;
    std::vector<LogType> kept;
  };
  // Assert ranks between Warning and Error: it passes the Warning filter and is dropped by Error.
  const Case cases[] = {
      {LogType::Log, {LogType::Log, LogType::Warning, LogType::Assert, LogType::Error, LogType::Exception}},
      {LogType::Warning, {LogType::Warning, LogType::Assert, LogType::Error, LogType::Exception}},
      {LogType::Error, {LogType::Error, LogType::Exception}},
  };
  for (const Case& c : cases) {
    Log::ClearRecent();
    Log::SetFilter(c.filter);
    Log::Info("i");
    Log::Warning("w");
    Log::Assert("a");
    Log::Error("e");
    Log::Exception("x");
    std::vector<LogType> got;
    for (const auto& line : Log::Recent()) got.push_back(line.type);
    EXPECT_EQ(got, c.kept) << "filter " << static_cast<int>(c.filter);
  }
}

TEST_F(LogTest, TheRingKeepsTheMostRecentLinesInOrder) {
  // The ring holds 1000 lines, so of 0..1499 the first 500 are pushed out, and asking for 5000
  // gives no more than is held.
  for (int i = 0; i < 1500; ++i) Log::Infof("line {}", i);
  auto all = Log::Recent(5000);
  ASSERT_EQ(all.size(), 1000u);
  EXPECT_EQ(all.front().text, "line 500");
  EXPECT_EQ(all.back().text, "line 1499");
  auto last3 = Log::Recent(3);
  ASSERT_EQ(last3.size(), 3u);
  EXPECT_EQ(last3[0].text, "line 1497");
}

TEST(RandomTest, RangesAndSeeding) {
  engine::Random::InitState(7);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    int v = engine::Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3) << "the integer maximum is excluded";
    float f = engine::Random::Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
    sawMin |= v == 0;
    sawMax |= v == 2;
  }
  EXPECT_TRUE(sawMin && sawMax);
  // An empty range returns its minimum, and -3 up to but not including -2 holds only -3.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  EXPECT_EQ(engine::Random::Range(-3, -2), -3);

  engine::Random::InitState(42);
  std::vector<int> a;
  for (int i = 0; i < 10; ++i) a.push_back(engine::Random::Range(0, 1000));
  // Seeding again restarts the sequence, so the same calls give the same numbers.
  engine::Random::InitState(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(engine::Random::Range(0, 1000), a[i]);
}

}  // namespace
