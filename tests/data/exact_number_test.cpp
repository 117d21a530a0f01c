/*
 * Checks arithmetic that treats a float as the decimal it is written as, so that products of table
 * values land on the integers expected on paper. Values are built from decimals, percents and
 * integers, combined with the usual operators and Pow, and turned into integers only at the end.
 * That last step has three forms, floor, truncate and round half to even, and each clamps a result
 * that does not fit.
 */
#include "data/exact_number.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using Tarsk::ExactNumber;

namespace {

// One value with its three integer forms. Floor and truncate part only below zero: -2.5 floors to
// -3 but truncates to -2.
struct Case {
  std::string what;
  ExactNumber value;
  std::int64_t floor, truncate, nearestEven;
};

// Every expected value is the decimal arithmetic done on paper.
TEST(ExactNumberTest, DecimalsOfTheTablesGiveTheIntegersTheyMean) {
  // Binary float would miss some of these: 2.3f is stored as about 2.29999995, so 40 times it is
  // just under 92 and would floor to 91. The ties check the even rule, with 10.5 going to 10 and
  // 13.5 to 14. NaN and infinity have no decimal value and count as zero.
  const Case cases[] = {
      {"35 % of 360", ExactNumber::Percent(35.0f) * ExactNumber::Integer(360), 126, 126, 126},
      {"70 % of 360", ExactNumber::Percent(70.0f) * ExactNumber::Integer(360), 252, 252, 252},
      {"30 % off 90", ExactNumber::Percent(std::int64_t{100 - 30}) * ExactNumber::Integer(90), 63, 63, 63},
      {"2.3 x 40", ExactNumber::Decimal(2.3f) * ExactNumber::Integer(40), 92, 92, 92},
      {"1.2 x 60 % of 25",
       ExactNumber::Decimal(1.2f) * ExactNumber::Percent(60.0f) * ExactNumber::Integer(25), 18, 18, 18},
      {"0.4 x 45", ExactNumber::Decimal(0.4f) * ExactNumber::Integer(45), 18, 18, 18},
      {"0.3 x 35 = 10.5", ExactNumber::Decimal(0.3f) * ExactNumber::Integer(35), 10, 10, 10},
      {"0.3 x 45 = 13.5", ExactNumber::Decimal(0.3f) * ExactNumber::Integer(45), 13, 13, 14},
      {"0.25 x 7 = 1.75", ExactNumber::Decimal(0.25f) * ExactNumber::Integer(7), 1, 1, 2},
      {"0.25 x 5 = 1.25", ExactNumber::Decimal(0.25f) * ExactNumber::Integer(5), 1, 1, 1},
      {"33 % of 1 = 0.33", ExactNumber::Percent(33.0f) * ExactNumber::Integer(1), 0, 0, 0},
      {"-2.5", ExactNumber::Decimal(-2.5f), -3, -2, -2},
      {"-3.5", ExactNumber::Decimal(-3.5), -4, -3, -4},
      {"-0.7 x 10", ExactNumber::Decimal(-0.7f) * ExactNumber::Integer(10), -7, -7, -7},
      {"0.1 + 0.2 = 0.3, x 10",
       (ExactNumber::Decimal(0.1) + ExactNumber::Decimal(0.2)) * ExactNumber::Integer(10), 3, 3, 3},
      {"37.5 + (125 - 37.5) x 0.5 = 81.25",
       ExactNumber::Decimal(37.5f) +
           (ExactNumber::Integer(125) - ExactNumber::Decimal(37.5f)) * ExactNumber::Decimal(0.5f),
       81, 81, 81},
      {"1e-05 x 100000", ExactNumber::Decimal(1e-5f) * ExactNumber::Integer(100000), 1, 1, 1},
      {"1e+10", ExactNumber::Decimal(1e10f), 10000000000, 10000000000, 10000000000},
      {"0.9 ^ 2 x 57 = 46.17", ExactNumber::Percent(std::int64_t{90}).Pow(2) * ExactNumber::Integer(57), 46,
       46, 46},
      {"0.9 ^ 0 x 57", ExactNumber::Percent(std::int64_t{90}).Pow(0) * ExactNumber::Integer(57), 57, 57, 57},
      // 0.9^200 is about 7.06e-10: a million of it is still well below one.
      {"0.9 ^ 200 x 10^6", ExactNumber::Percent(std::int64_t{90}).Pow(200) * ExactNumber::Integer(1000000), 0,
       0, 0},
      {"zero", ExactNumber(), 0, 0, 0},
      {"NaN", ExactNumber::Decimal(std::nanf("")), 0, 0, 0},
      {"infinity", ExactNumber::Decimal(std::numeric_limits<float>::infinity()), 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.Floor(), c.floor) << c.what;
    EXPECT_EQ(c.value.Truncate(), c.truncate) << c.what;
    EXPECT_EQ(c.value.RoundHalfToEven(), c.nearestEven) << c.what;
  }
}

TEST(ExactNumberTest, ResultsBeyondTheIntegerRangeSaturate) {
  // The product is four times the largest 64-bit integer. It is held without wrapping, and the
  // clamp comes only when it is read as an integer.
  const ExactNumber huge =
      ExactNumber::Integer(std::numeric_limits<std::int64_t>::max()) * ExactNumber::Integer(4);
  EXPECT_EQ(huge.Floor(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ((ExactNumber() - huge).Floor(), std::numeric_limits<std::int64_t>::min());
  // The smallest 64-bit integer is in range and must come through unchanged. Its magnitude is one
  // more than the largest positive value, so negating it in 64 bits would overflow.
  EXPECT_EQ(ExactNumber::Integer(std::numeric_limits<std::int64_t>::min()).Truncate(),
            std::numeric_limits<std::int64_t>::min());
  // Three billion fits in 64 bits but not in an int, whose largest value is 2147483647, so the int
  // forms clamp at their own limits.
  EXPECT_EQ(ExactNumber::Integer(3000000000).FloorInt(), std::numeric_limits<int>::max());
  EXPECT_EQ(ExactNumber::Integer(-3000000000).RoundHalfToEvenInt(), std::numeric_limits<int>::min());
  EXPECT_EQ(ExactNumber::Decimal(2.5f).RoundHalfToEvenInt(), 2);
  EXPECT_EQ(ExactNumber::Decimal(2.9f).TruncateInt(), 2);
}

}  // namespace
