#include "data/formula_controller.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/log/log.hpp"

namespace Tarsk {
namespace {

TEST(FormulaController, CardRequireUpgradeLevel) {
  struct Case {
    std::int64_t level;
    std::int64_t cards;
  };
  const Case cases[] = {
      {-100, 1},
      {-1, 1},
      {0, 1},
      {1, 1},
      {2, 1},
      {3, 2},
      {19, 2},
      {20, 3},
      {39, 3},
      {40, 4},
      {59, 4},
      {100, 7},
      // The division is in single precision: 335544339 is read as the float 335544352, so the count
      // is 16777220 where integer division would give 16777218.
      {335544339, 16777220},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormulaController::CardRequireUpgradeLevel(c.level), c.cards) << c.level;
}

TEST(FormulaController, CardRequireUpgradeLevelStaysDefinedForTheWholeRange) {
  const std::int64_t most = std::numeric_limits<std::int64_t>::max();
  const std::int64_t cards = FormulaController::CardRequireUpgradeLevel(most);
  EXPECT_GT(cards, most / 21);
  EXPECT_LT(cards, most / 19);
}

TEST(FormulaController, CardCollectionPriceIsOneHundredPerCardLessFifty) {
  struct Case {
    std::int64_t buyCount;
    std::int64_t price;
  };
  const Case cases[] = {{1, 50}, {2, 150}, {3, 250}, {10, 950}, {0, -50}, {-1, -150}};
  for (const Case& c : cases)
    EXPECT_EQ(FormulaController::CardCollectionPrice(c.buyCount), c.price) << c.buyCount;
}

TEST(FormulaController, CardCollectionPriceSaturatesInsteadOfOverflowing) {
  const std::int64_t most = std::numeric_limits<std::int64_t>::max();
  const std::int64_t least = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(FormulaController::CardCollectionPrice(most), most);
  EXPECT_EQ(FormulaController::CardCollectionPrice(least), least);
  // The largest count that still fits is computed exactly.
  const std::int64_t top = (most - 50) / 100;
  EXPECT_EQ(FormulaController::CardCollectionPrice(top), top * 100 - 50);
}

TEST(FormulaController, GetPowerValueAtLevelCompoundsInSinglePrecision) {
  struct Case {
    float base;
    float percent;
    int level;
    std::int64_t value;
  };
  const Case cases[] = {
      {100.0f, 10.0f, 1, 100},
      {100.0f, 10.0f, 2, 110},
      {100.0f, 10.0f, 3, 121},
      {100.0f, 0.0f, 7, 100},
      {100.0f, 10.0f, 0, 91},  // one level below the base shrinks it
      {2.5f, 10.0f, 1, 2},     // halves go to the even integer
      {3.5f, 10.0f, 1, 4},
      // 1.05f is just below 1.05, so 30 * 1.05f stays below 31.5 (double arithmetic would give 32).
      {30.0f, 5.0f, 2, 31},
      // 90 * 1.15f is 103.4999978, which the float product rounds up to 103.5, then to 104
      // (double arithmetic would give 103).
      {90.0f, 15.0f, 2, 104},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormulaController::GetPowerValueAtLevel(c.base, c.percent, c.level), c.value)
        << c.base << " " << c.percent << "% level " << c.level;
  }
}

TEST(FormulaController, GetPowerValueAtLevelSaturatesHugeGrowth) {
  EXPECT_EQ(FormulaController::GetPowerValueAtLevel(1e6f, 100.0f, 200),
            std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(FormulaController::GetPowerValueAtLevel(100.0f, 10.0f, std::numeric_limits<int>::min()), 0);
}

TEST(FormulaController, GetAddValueAtLevelGrowsLinearlyInSinglePrecision) {
  struct Case {
    float base;
    float add;
    int level;
    std::int64_t value;
  };
  const Case cases[] = {
      {100.0f, 2.5f, 1, 100},
      {100.0f, 2.5f, 2, 102},  // 102.5: halves to even
      {100.0f, 2.5f, 3, 105},
      {100.0f, 2.5f, 4, 108},  // 107.5
      {100.0f, 2.5f, 0, 98},   // 97.5
      {10.0f, 0.0f, 50, 10},
      // 16777216 + 1 is not a float: single precision keeps 16777216.
      {16777216.0f, 1.0f, 2, 16777216},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormulaController::GetAddValueAtLevel(c.base, c.add, c.level), c.value)
        << c.base << " + " << c.add << " level " << c.level;
  }
  // Level arithmetic is 64-bit: the lowest level does not overflow.
  EXPECT_LT(FormulaController::GetAddValueAtLevel(0.0f, 1.0f, std::numeric_limits<int>::min()),
            -2000000000LL);
}

TEST(FormulaController, TestFormulaLogsBothTables) {
  engine::Log::SetConsoleEcho(false);
  engine::Log::SetFilter(engine::LogType::Log);
  engine::Log::ClearRecent();
  FormulaController::TestFormula();
  const std::vector<engine::LogLine> lines = engine::Log::Recent(1000);
  std::vector<std::string> texts;
  for (const engine::LogLine& line : lines) texts.push_back(line.text);
  // 9 levels for each of the five decades, plus 100000, for each table, after its heading.
  ASSERT_EQ(texts.size(), 2u * (1 + 46));
  EXPECT_EQ(texts[0], "CardRequireUpgradeLevel");
  EXPECT_EQ(lines[0].type, engine::LogType::Warning);
  EXPECT_EQ(texts[1], "Level 1: 1");
  EXPECT_EQ(texts[3], "Level 3: 2");
  EXPECT_EQ(texts[10], "Level 10: 2");
  EXPECT_EQ(texts[11], "Level 20: 3");
  EXPECT_EQ(texts[46], "Level 100000: 5002");
  EXPECT_EQ(texts[47], "CardCollectionPrice");
  EXPECT_EQ(lines[47].type, engine::LogType::Warning);
  EXPECT_EQ(texts[48], "Level 1: 50");
  EXPECT_EQ(texts[93], "Level 100000: 9999950");
}

}  // namespace
}  // namespace Tarsk
