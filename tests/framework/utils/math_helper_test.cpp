/*
 * Checks index picks by ratio and by exclusion, seeding, clamping and per-component vector
 * arithmetic. The distribution tests seed the engine generator, draw thousands of times and
 * compare each count with its expected share, within a tolerance. Changing a seed or the number of
 * draws changes the counts those tolerances are applied to.
 */
#include "framework/utils/math_helper.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/core/random.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {
namespace {

// Tallies how often each index is drawn. A failed EXPECT does not end the test, so the range is
// tested again before the write to keep a bad index from going outside the vector.
template <class T>
std::vector<int> CountByRatio(const std::vector<T>& ratio, int itemLength, int draws) {
  std::vector<int> counts(static_cast<std::size_t>(itemLength), 0);
  for (int i = 0; i < draws; ++i) {
    int index = MathHelper::GetRandomIndexByRatioList(ratio, itemLength);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, itemLength);
    if (index >= 0 && index < itemLength) ++counts[static_cast<std::size_t>(index)];
  }
  return counts;
}

TEST(MathHelper, RatioListsWithoutPositiveEntriesPickAnyIndexUniformly) {
  engine::Random::InitState(31);
  // The item count sets the range, not the list size: even the empty list must spread 8000 draws
  // over four indices, 2000 each.
  const std::vector<std::vector<int>> cases = {{}, {0, 0}, {0, -3}};
  for (const auto& ratio : cases) {
    auto counts = CountByRatio(ratio, 4, 8000);
    for (int count : counts) EXPECT_NEAR(count, 2000, 200);
  }
  auto counts = CountByRatio(std::vector<float>{0.f, 0.f}, 3, 6000);
  for (int count : counts) EXPECT_NEAR(count, 2000, 200);
}

TEST(MathHelper, RatioListsFollowThePositiveRatios) {
  engine::Random::InitState(32);
  // The ratios add up to 4, so index 1 gets 3/4 of 20000 draws and index 2 gets 1/4. A zero ratio
  // must never be drawn, hence the exact check.
  auto ints = CountByRatio(std::vector<int>{0, 3, 1}, 3, 20000);
  EXPECT_EQ(ints[0], 0);
  EXPECT_NEAR(ints[1], 15000, 500);
  EXPECT_NEAR(ints[2], 5000, 500);

  auto floats = CountByRatio(std::vector<float>{0.5f, 0.f, 1.5f}, 3, 20000);
  EXPECT_NEAR(floats[0], 5000, 500);
  EXPECT_EQ(floats[1], 0);
  EXPECT_NEAR(floats[2], 15000, 500);
}

TEST(MathHelper, NegativeRatiosDoNotStarveTheEntriesAfterThem) {
  engine::Random::InitState(33);
  // If -5 counted towards the total, the sum would be 5 and the first entry alone would cover it.
  // Ignoring it gives a total of 10 and half the draws to each positive entry.
  auto counts = CountByRatio(std::vector<int>{5, -5, 5}, 3, 10000);
  EXPECT_NEAR(counts[0], 5000, 400);
  EXPECT_EQ(counts[1], 0);
  EXPECT_NEAR(counts[2], 5000, 400);
}

TEST(MathHelper, LargeIntegerRatiosDoNotOverflow) {
  engine::Random::InitState(34);
  // The two ratios add up to 4294967294, which does not fit a 32-bit int.
  auto counts = CountByRatio(std::vector<int>{INT_MAX, INT_MAX}, 2, 4000);
  EXPECT_NEAR(counts[0], 2000, 200);
  EXPECT_NEAR(counts[1], 2000, 200);
}

TEST(MathHelper, GetRandomIndexByListPicksUniformlyAmongTheFreeIndices) {
  engine::Random::InitState(35);
  // 42 lies outside the six indices and excludes nothing, so 1, 3 and 4 stay free and share 9000
  // draws.
  const std::vector<int> used = {0, 2, 5, 42};
  std::vector<int> counts(6, 0);
  for (int i = 0; i < 9000; ++i)
    ++counts.at(static_cast<std::size_t>(MathHelper::GetRandomIndexByList(used, 6)));
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[2], 0);
  EXPECT_EQ(counts[5], 0);
  for (int free : {1, 3, 4}) EXPECT_NEAR(counts[static_cast<std::size_t>(free)], 3000, 250);
  // listTemp is shared and still holds the free indices of the latest call.
  EXPECT_EQ(MathHelper::listTemp, (std::vector<int>{1, 3, 4}));
}

TEST(MathHelper, GetRandomIndexByListWithNothingFreeIsReportedAndStaysInRange) {
  engine::Log::SetConsoleEcho(false);
  engine::Log::ClearRecent();
  int index = MathHelper::GetRandomIndexByList({0, 1, 2}, 3);
  EXPECT_GE(index, 0);
  EXPECT_LT(index, 3);
  EXPECT_TRUE(engine::Log::RecentContains("all 3 indices are used"));
  EXPECT_EQ(MathHelper::GetRandomIndexByList({}, 0), 0);
}

TEST(MathHelper, SetRandomSeedSeedsTheEngineRandom) {
  MathHelper::SetRandomSeed(-7);
  // The wide range makes an accidental match between two unrelated draws very unlikely.
  int a = engine::Random::Range(0, 1 << 30);
  float b = engine::Random::Range(0.f, 1.f);
  MathHelper::SetRandomSeed(-7);
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), a);
  EXPECT_EQ(engine::Random::Range(0.f, 1.f), b);
}

TEST(MathHelper, ClampIntAppliesTheMinimumThenTheMaximum) {
  struct Case {
    int value, min, max, expected;
  };
  // With the bounds 10 and 3, the value 5 is first raised to 10 and then cut to 3.
  const Case cases[] = {
      {5, 0, 10, 5},        {-1, 0, 10, 0},      {11, 0, 10, 10}, {0, 0, 0, 0},
      {INT_MIN, -3, 3, -3}, {INT_MAX, -3, 3, 3}, {5, 10, 3, 3},  // crossed bounds: the maximum has the last
                                                                 // word
  };
  for (const Case& c : cases) EXPECT_EQ(MathHelper::ClampInt(c.value, c.min, c.max), c.expected) << c.value;
}

TEST(MathHelper, VectorsAreDividedAndMultipliedPerComponent) {
  EXPECT_EQ(MathHelper::DivideVector({6.f, -9.f, 1.f}, {3.f, 3.f, 4.f}), glm::vec3(2.f, -3.f, 0.25f));
  EXPECT_EQ(MathHelper::MultiplyVector({6.f, -9.f, 1.f}, {0.5f, 2.f, 0.f}), glm::vec3(3.f, -18.f, 0.f));
}

}  // namespace
}  // namespace Tarsk
