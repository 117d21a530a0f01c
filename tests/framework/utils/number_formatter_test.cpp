/*
 * Checks the text of money amounts at both sides of each change of unit, for the 64-bit and the
 * 32-bit overload.
 */
#include "framework/utils/number_formatter.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace Tarsk {
namespace {

TEST(NumberFormatter, FormatMoneyShortensLargeAmounts) {
  struct Case {
    std::int64_t n;
    const char* text;
  };
  // The cut is towards zero, never rounded: 100999 becomes 100K. K starts at 100000, M at ten
  // million, B at ten billion, and from 10^12 on each further factor of 1000 takes the next letter
  // pair. Negative amounts are written in full.
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {99999, "99999"},
      {100000, "100K"},
      {100999, "100K"},
      {9999999, "9999K"},
      {10000000, "10M"},
      {12345678, "12M"},
      {999999999, "999M"},
      {9999999000LL, "9999M"},
      {9999999999LL, "9B"},  // compared as a float, this already counts as ten billion
      {10000000000LL, "10B"},
      {999999999999LL, "999B"},
      {1000000000000LL, "1aa"},
      {2000000000000LL, "2aa"},
      {999999999999999LL, "999aa"},
      {1000000000000000LL, "1bb"},
      {999999999999999999LL, "999bb"},
      {1000000000000000000LL, "1cc"},
      {std::numeric_limits<std::int64_t>::max(), "9cc"},
      {-5, "-5"},
      {-2000000, "-2000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberFormatter::FormatMoney(c.n), c.text) << c.n;
}

TEST(NumberFormatter, TheThirtyTwoBitOverloadFollowsTheSameRules) {
  EXPECT_EQ(NumberFormatter::FormatMoney(99999), "99999");
  EXPECT_EQ(NumberFormatter::FormatMoney(100000), "100K");
  EXPECT_EQ(NumberFormatter::FormatMoney(12345678), "12M");
  // 2147483647 is still below ten billion, so it is shown in millions.
  EXPECT_EQ(NumberFormatter::FormatMoney(std::numeric_limits<std::int32_t>::max()), "2147M");
  EXPECT_EQ(NumberFormatter::FormatMoney(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

}  // namespace
}  // namespace Tarsk
