/*
 * Checks a generator object that owns its state: ranges, sampling and shuffling repeat for equal
 * seeds and leave the engine generator and the shared one in RandomUtils untouched. Instances made
 * without a seed must differ from each other.
 */
#include "framework/utils/random_pro.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/random.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {
namespace {

TEST(RandomPro, IntegerRangesExcludeTheMaximum) {
  RandomPro random(1);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    int value = random.Range(-2, 3);
    ASSERT_GE(value, -2);
    ASSERT_LT(value, 3);
    seen.insert(value);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(random.Range(4, 4), 4);
  // A reversed range behaves like an empty one and gives its first argument.
  EXPECT_EQ(random.Range(8, 1), 8);
}

TEST(RandomPro, FloatRangesScaleAFractionOntoTheRange) {
  RandomPro random(2);
  // The start values lie outside the range on the opposite sides, so the first draw replaces both.
  float lowest = 10.f, highest = -10.f;
  for (int i = 0; i < 5000; ++i) {
    float value = random.Range(-1.5f, 2.5f);
    ASSERT_GE(value, -1.5f);
    ASSERT_LE(value, 2.5f);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  EXPECT_LT(lowest, -1.4f);
  EXPECT_GT(highest, 2.4f);
  EXPECT_EQ(random.Range(3.f, 3.f), 3.f);
}

TEST(RandomPro, EqualSeedsRepeatAndOwnGeneratorsStayApart) {
  RandomPro a(77), b(77);
  std::vector<int> listA = {1, 2, 3, 4, 5, 6}, listB = listA;
  for (int i = 0; i < 50; ++i) {
    // Mixing all kinds of draws on both objects shows that each consumes the same amount of state;
    // one mismatch would throw off everything after it.
    ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    ASSERT_EQ(a.Range(0.f, 1.f), b.Range(0.f, 1.f));
    ASSERT_EQ(a.Sample(listA), b.Sample(listB));
    a.Shuffle(listA);
    b.Shuffle(listB);
    ASSERT_EQ(listA, listB);
  }

  // A RandomPro draws from neither the engine random nor the shared seeded generator.
  engine::Random::InitState(3);
  // This call brings the shared generator into a known state; the copy taken next is compared
  // after the RandomPro has been used.
  RandomUtils::SampleWithSeed(std::vector<int>{1}, 3);
  auto shared = RandomUtils::rng;
  int engineNext = engine::Random::Range(0, 1 << 30);
  // Seeding again rewinds the engine, so its next draw equals engineNext only if the shuffles in
  // between took nothing from it.
  engine::Random::InitState(3);
  RandomPro c(5);
  for (int i = 0; i < 10; ++i) c.Shuffle(listA);
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), engineNext);
  EXPECT_EQ(RandomUtils::rng, shared);
}

TEST(RandomPro, TimeSeededInstancesMadeTogetherDiffer) {
  RandomPro a, b;
  std::vector<int> drawsA, drawsB;
  for (int i = 0; i < 8; ++i) {
    // Eight wide draws each make equal sequences from different seeds practically impossible.
    drawsA.push_back(a.Range(0, 1 << 30));
    drawsB.push_back(b.Range(0, 1 << 30));
  }
  EXPECT_NE(drawsA, drawsB);
}

TEST(RandomPro, SampleOfAnEmptyListIsReported) {
  engine::Log::SetConsoleEcho(false);
  engine::Log::ClearRecent();
  RandomPro random(4);
  EXPECT_EQ(random.Sample(std::vector<int>{}), 0);
  EXPECT_TRUE(engine::Log::RecentContains("RandomPro.Sample: the list is empty"));
}

}  // namespace
}  // namespace Tarsk
