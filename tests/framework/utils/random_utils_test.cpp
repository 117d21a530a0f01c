/*
 * Checks weighted picks, sampling and shuffling. Two sources of randomness are involved:
 * WeightRandom and Sample follow the engine generator, while SampleWithSeed and Shuffle use a
 * shared generator that SampleWithSeed seeds. A shuffle therefore repeats only if the same seeded
 * sample and the same draws came before it. The tests seed whichever source they depend on before
 * they count or compare results.
 */
#include "framework/utils/random_utils.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/core/random.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {
namespace {

// Even an empty weight list gets one counter, since index 0 is returned for it. The checked access
// throws on an index outside the list.
std::vector<int> CountWeighted(const std::vector<float>& weights, int draws) {
  std::vector<int> counts(std::max<std::size_t>(weights.size(), 1), 0);
  for (int i = 0; i < draws; ++i) ++counts.at(static_cast<std::size_t>(RandomUtils::WeightRandom(weights)));
  return counts;
}

TEST(RandomUtils, WeightRandomNeverPicksAZeroWeightBeforeTheEnd) {
  engine::Random::InitState(11);
  // A leading zero weight is the edge case: a draw of exactly 0 must not select it.
  auto counts = CountWeighted({0.f, 5.f, 5.f}, 20000);
  EXPECT_EQ(counts[0], 0);
  EXPECT_NEAR(counts[1], 10000, 500);
  EXPECT_NEAR(counts[2], 10000, 500);

  counts = CountWeighted({2.f, 0.f, 2.f}, 20000);
  EXPECT_EQ(counts[1], 0);
}

TEST(RandomUtils, WeightRandomFollowsTheWeights) {
  engine::Random::InitState(12);
  // The weights add up to 10, so 40000 draws give 4000 per unit of weight: 4000, 12000, 0 and
  // 24000.
  auto counts = CountWeighted({1.f, 3.f, 0.f, 6.f}, 40000);
  EXPECT_NEAR(counts[0], 4000, 400);
  EXPECT_NEAR(counts[1], 12000, 600);
  EXPECT_EQ(counts[2], 0);
  EXPECT_NEAR(counts[3], 24000, 700);
}

TEST(RandomUtils, WeightRandomFallsBackToTheFirstIndexWhenNothingQualifies) {
  engine::Random::InitState(13);
  const std::vector<float> cases[] = {{}, {0.f}, {0.f, 0.f, 0.f}};
  for (const auto& weights : cases) {
    for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomUtils::WeightRandom(weights), 0);
  }
  // With a single positive weight, the zero entries ahead of it must be passed over on each draw.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomUtils::WeightRandom({0.f, 0.f, 7.f}), 2);
}

TEST(RandomUtils, SampleReachesEveryEntryAndFollowsTheEngineSeed) {
  const std::vector<std::string> names = {"Gull", "Tern", "Skua"};
  engine::Random::InitState(5);
  std::vector<std::string> first;
  for (int i = 0; i < 300; ++i) first.push_back(RandomUtils::Sample(names));
  for (const auto& name : names) EXPECT_NE(std::count(first.begin(), first.end(), name), 0) << name;

  // The same seed must replay all 300 samples, which ties Sample to the engine generator.
  engine::Random::InitState(5);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(RandomUtils::Sample(names), first[static_cast<std::size_t>(i)]);
}

TEST(RandomUtils, SampleOfAnEmptyListIsReportedNotACrash) {
  engine::Log::SetConsoleEcho(false);
  engine::Log::ClearRecent();
  EXPECT_EQ(RandomUtils::Sample(std::vector<int>{}), 0);
  EXPECT_EQ(RandomUtils::SampleWithSeed(std::vector<std::string>{}, 3), "");
  EXPECT_TRUE(engine::Log::RecentContains("RandomUtils.Sample: the list is empty"));
  EXPECT_TRUE(engine::Log::RecentContains("RandomUtils.SampleWithSeed: the list is empty"));
}

TEST(RandomUtils, SampleWithSeedRepeatsAndSoDoesTheShuffleAfterIt) {
  const std::vector<float> shares = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
  const std::vector<int> fresh = {1, 2, 3, 4, 5, 6, 7, 8};
  std::map<float, int> picked;
  std::map<std::vector<int>, int> orders;
  for (int seed : {0, 1, 2, 17, 1000, -5, 2147483647}) {
    float pick = RandomUtils::SampleWithSeed(shares, seed);
    std::vector<int> order = fresh;
    // The order depends on the generator state that the seeded sample has just left behind, so
    // this shuffle must follow it directly.
    RandomUtils::Shuffle(order);
    ++picked[pick];
    ++orders[order];

    for (int again = 0; again < 3; ++again) {
      std::vector<int> noise = fresh;
      RandomUtils::Shuffle(noise);  // moves the shared generator on
      // Seeding again has to undo the effect of the noise shuffle; otherwise neither the pick nor
      // the shuffle after it would repeat.
      EXPECT_EQ(RandomUtils::SampleWithSeed(shares, seed), pick) << seed;
      std::vector<int> repeat = fresh;
      RandomUtils::Shuffle(repeat);
      EXPECT_EQ(repeat, order) << seed;
    }
  }
  // Different seeds do not all give the same result.
  EXPECT_GT(picked.size(), 1u);
  EXPECT_GT(orders.size(), 1u);
}

TEST(RandomUtils, SeededChoicesLeaveTheEngineRandomAlone) {
  engine::Random::InitState(99);
  std::vector<int> plain;
  // This is the reference run: the engine's numbers with no other calls in between.
  for (int i = 0; i < 20; ++i) plain.push_back(engine::Random::Range(0, 1000));

  engine::Random::InitState(99);
  std::vector<int> list = {1, 2, 3, 4};
  std::vector<int> mixed;
  for (int i = 0; i < 20; ++i) {
    RandomUtils::SampleWithSeed(list, i);
    RandomUtils::Shuffle(list);
    // One draw from the engine by a sample or shuffle would shift this sequence away from the
    // reference.
    mixed.push_back(engine::Random::Range(0, 1000));
  }
  EXPECT_EQ(mixed, plain);
}

TEST(RandomUtils, ShuffleMakesEveryPermutationEquallyLikely) {
  // The sampled value is not used; the call only puts the shared generator into a fixed state so
  // that the counts repeat.
  RandomUtils::SampleWithSeed(std::vector<int>{0}, 4242);
  std::map<std::vector<int>, int> seen;
  const int rounds = 60000;
  for (int i = 0; i < rounds; ++i) {
    // Each round starts from the same order, so the tally measures single shuffles and not the
    // result of a chain of them.
    std::vector<int> order = {0, 1, 2};
    RandomUtils::Shuffle(order);
    ++seen[order];
  }
  ASSERT_EQ(seen.size(), 6u);
  // Three entries have 3! = 6 orders, so each is expected 10000 times, give or take 400.
  for (const auto& [order, count] : seen) EXPECT_NEAR(count, rounds / 6, 400);
}

TEST(RandomUtils, ShuffleKeepsTheEntries) {
  std::vector<int> empty;
  RandomUtils::Shuffle(empty);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one = {7};
  RandomUtils::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});
  std::vector<std::string> many;
  // Each digit occurs five times, so a shuffle that lost one entry and doubled another would show
  // up after sorting.
  for (int i = 0; i < 50; ++i) many.push_back(std::to_string(i % 10));
  auto sorted = many;
  RandomUtils::Shuffle(many);
  std::sort(many.begin(), many.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(many, sorted);
}

}  // namespace
}  // namespace Tarsk
