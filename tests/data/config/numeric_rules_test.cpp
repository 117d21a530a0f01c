#include <gtest/gtest.h>

#include "data/economy_item.hpp"
#include "data/rounding.hpp"
#include "data/upgrade_item.hpp"

namespace Tarsk {
namespace {

TEST(NumericRules, ValuesRoundHalfToEven) {
  struct Case {
    double value;
    int rounded;
  };
  const Case cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},  {3.5, 4}, {-0.5, 0},
                        {-1.5, -2}, {-2.5, -2}, {2.49, 2}, {2.51, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToEven(c.value), c.rounded) << c.value;
    EconomyItem gold{static_cast<float>(c.value)};
    EXPECT_EQ(gold.IntValue(), c.rounded) << c.value;
    UpgradeItem item;
    item.floatValue = static_cast<float>(c.value);
    item.valueAddPerLevel = static_cast<float>(c.value);
    EXPECT_EQ(item.IntValue(), c.rounded) << c.value;
    EXPECT_EQ(item.IntValueIncrease(), c.rounded) << c.value;
  }
}

// The value of a track is added level by level in float; where the float sum drifts from the product,
// the game shows the sum.
TEST(NumericRules, UpgradeItemSetLevelAccumulatesOneLevelAtATime) {
  struct Case {
    float base;
    float add;
    int baseLevel;
    int level;
  };
  const Case cases[] = {
      {0.0f, 0.1f, 1, 11},    // ten times 0.1f sums to 1.0000001f; 10 * 0.1f is 1.0f
      {100.0f, 0.3f, 1, 31},  // thirty steps of 0.3f
      {0.0f, 0.7f, 0, 1000},
  };
  for (const Case& c : cases) {
    UpgradeItem item;
    item.SetConfig(10, 5, c.base, c.add, c.baseLevel);
    item.SetLevel(c.level);
    float sum = c.base;
    for (int i = c.baseLevel; i < c.level; ++i) sum += c.add;
    const float product = c.base + c.add * static_cast<float>(c.level - c.baseLevel);
    ASSERT_NE(sum, product) << "the case must tell the two ways apart";
    EXPECT_EQ(item.floatValue, sum) << c.level;
    EXPECT_EQ(item.price, 10 + 5 * (c.level - c.baseLevel));
  }
}

TEST(NumericRules, UpgradeOneMatchesSetLevelStepByStep) {
  UpgradeItem stepped;
  stepped.SetConfig(100, 50, 10.0f, 0.1f, 1);
  stepped.SetLevel(1);
  for (int i = 0; i < 20; ++i) stepped.UpgradeOne();
  UpgradeItem direct;
  direct.SetConfig(100, 50, 10.0f, 0.1f, 1);
  direct.SetLevel(21);
  EXPECT_EQ(stepped.level, direct.level);
  EXPECT_EQ(stepped.price, direct.price);
  EXPECT_EQ(stepped.floatValue, direct.floatValue);
}

}  // namespace
}  // namespace Tarsk
