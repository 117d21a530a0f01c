/*
 * Checks the functions that create a generator from a seed or from the time and turn its raw
 * 32-bit output into bounded integers, ranges and fractions. The caller owns the generator and
 * passes it to each call, which advances it, so equal seeds give equal results only for the same
 * sequence of calls.
 */
#include "framework/utils/seeded_random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace Tarsk {
namespace {

TEST(SeededRandom, UsesTheSeedBitsAsTheyAre) {
  // The standard fixes the 10000th output of a generator seeded with its default seed 5489.
  auto generator = SeededRandom::FromSeed(5489);
  // Skipping 9999 outputs makes the next call return the 10000th.
  generator.discard(9999);
  EXPECT_EQ(generator(), 4123659995u);
  // The bits of -1 as an unsigned 32-bit value are all ones, so a negative seed is reinterpreted
  // and not rejected or made positive.
  EXPECT_EQ(SeededRandom::FromSeed(-1), std::mt19937(0xFFFFFFFFu));
}

TEST(SeededRandom, EqualSeedsGiveEqualSequences) {
  auto a = SeededRandom::FromSeed(321);
  auto b = SeededRandom::FromSeed(321);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(SeededRandom::NextBelow(a, 1000), SeededRandom::NextBelow(b, 1000));
    ASSERT_EQ(SeededRandom::NextRange(a, -50, 50), SeededRandom::NextRange(b, -50, 50));
    ASSERT_EQ(SeededRandom::NextFraction(a), SeededRandom::NextFraction(b));
  }
}

TEST(SeededRandom, TimeSeedsDifferEvenWhenMadeTogether) {
  auto a = SeededRandom::FromTime();
  auto b = SeededRandom::FromTime();
  EXPECT_NE(a, b);
}

TEST(SeededRandom, NextBelowIsUniformOverItsBound) {
  auto generator = SeededRandom::FromSeed(8);
  for (std::uint32_t bound : {2u, 3u, 7u}) {
    // One counter per possible value; the ASSERT_LT below guards the index.
    std::vector<int> counts(bound, 0);
    const int draws = 21000;
    for (int i = 0; i < draws; ++i) {
      std::uint32_t value = SeededRandom::NextBelow(generator, bound);
      ASSERT_LT(value, bound);
      ++counts[value];
    }
    // For a bound of 3 each value is expected 7000 times, with a tolerance of 21000 / 30 = 700.
    for (int count : counts) EXPECT_NEAR(count, draws / static_cast<int>(bound), draws / 30);
  }
  // A bound just above 2^31 rejects almost half the raw values; the results must still spread evenly.
  const std::uint32_t wide = 0x80000001u;
  int upperHalf = 0;
  for (int i = 0; i < 10000; ++i) {
    std::uint32_t value = SeededRandom::NextBelow(generator, wide);
    ASSERT_LT(value, wide);
    // Half of the bound rounds down to 0x40000000, so about half of the results should reach it.
    if (value >= wide / 2) ++upperHalf;
  }
  EXPECT_NEAR(upperHalf, 5000, 250);
}

TEST(SeededRandom, RangesHandleTheirEdges) {
  auto generator = SeededRandom::FromSeed(9);
  EXPECT_EQ(SeededRandom::NextBelow(generator, 0), 0u);
  EXPECT_EQ(SeededRandom::NextBelow(generator, 1), 0u);
  EXPECT_EQ(SeededRandom::NextRange(generator, 5, 5), 5);
  // A range whose maximum is not above its minimum gives the minimum.
  EXPECT_EQ(SeededRandom::NextRange(generator, 9, 2), 9);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    // The width of this range is 4294967295, which overflows a signed int but still fits in 32
    // unsigned bits.
    int value = SeededRandom::NextRange(generator, INT_MIN, INT_MAX);
    ASSERT_LT(value, INT_MAX);
    sawLow |= value < 0;
    sawHigh |= value > 0;
    int small = SeededRandom::NextRange(generator, -2, 1);
    ASSERT_GE(small, -2);
    ASSERT_LT(small, 1);
  }
  EXPECT_TRUE(sawLow && sawHigh);
}

TEST(SeededRandom, FractionsLieInTheHalfOpenUnitInterval) {
  auto generator = SeededRandom::FromSeed(10);
  double sum = 0;
  for (int i = 0; i < 20000; ++i) {
    double fraction = SeededRandom::NextFraction(generator);
    ASSERT_GE(fraction, 0.0);
    ASSERT_LT(fraction, 1.0);
    sum += fraction;
  }
  // The mean of evenly spread fractions is 0.5, so a lopsided conversion would show here.
  EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

}  // namespace
}  // namespace Tarsk
