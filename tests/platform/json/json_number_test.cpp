/*
 * Checks that floats and doubles become short JSON text and come back without losing a bit. The
 * append functions are compared with exact texts, while FloatBox and DoubleBox carry values
 * through a full write and read by Json. FloatFromParsed, which turns a double into a float or
 * nothing, is tested alone at the edges of the float range and at a value where plain narrowing
 * picks the wrong float.
 */
#include "platform/json/json_number.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "platform/json/json.hpp"

namespace engine::json {
namespace {

// A record with one field: Visit ties the key to the member, and the same method serves writing
// and reading.
struct FloatBox {
  float value = 0.f;
  template <class V>
  void Visit(V& v) {
    v.Field("value", value);
  }
};

struct DoubleBox {
  double value = 0.0;
  template <class V>
  void Visit(V& v) {
    v.Field("value", value);
  }
};

std::string FloatText(float value) {
  std::string out;
  JsonNumber::AppendFloat(out, value);
  return out;
}

std::string DoubleText(double value) {
  std::string out;
  JsonNumber::AppendDouble(out, value);
  return out;
}

TEST(JsonNumber, FloatsUseTheShortestTextOfTheFloatWithADecimalPointOrExponent) {
  struct Case {
    float value;
    const char* text;
  };
  // Whole values keep ".0", so the text still shows a floating-point number, and negative zero
  // keeps its sign.
  const Case cases[] = {
      {0.1f, "0.1"},
      {1.0f, "1.0"},
      {0.f, "0.0"},
      {-0.f, "-0.0"},
      {-2.5f, "-2.5"},
      {0.3f, "0.3"},
      {100.f, "100.0"},
      {16777216.f, "16777216.0"},
      {123456789.f, "123456792.0"},  // the float's exact digits; as short as any other form
      {1e20f, "1e+20"},
      {1.5e-7f, "1.5e-07"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::min(), "1.1754944e-38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatText(c.value), c.text) << c.value;
}

TEST(JsonNumber, DoublesUseTheShortestTextOfTheDouble) {
  struct Case {
    double value;
    const char* text;
  };
  // The fourth row is why floats have their own append function: 0.1f widened to double needs 17
  // digits, while as a float "0.1" is enough.
  const Case cases[] = {
      {0.1, "0.1"},
      {1.0, "1.0"},
      {1.0 / 3.0, "0.3333333333333333"},
      {static_cast<double>(0.1f), "0.10000000149011612"},
      {1e300, "1e+300"},
      {-1e-300, "-1e-300"},
  };
  for (const Case& c : cases) EXPECT_EQ(DoubleText(c.value), c.text) << c.value;
}

TEST(JsonNumber, NonFiniteValuesAreWrittenAsNamedStringsAndReadBack) {
  for (float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
    FloatBox box{value};
    std::string text = Json::ToJson(box);
    // Starts at 1, which is none of the tested values, so a read that left the field alone would
    // be noticed.
    FloatBox back{1.f};
    ASSERT_TRUE(Json::FromJson(text, back)) << text;
    // NaN compares unequal even to itself, so it needs isnan instead of the equality check used
    // for the infinities.
    if (std::isnan(value)) {
      EXPECT_EQ(text, R"({"value":"NaN"})");
      EXPECT_TRUE(std::isnan(back.value));
    } else {
      EXPECT_EQ(back.value, value);
    }
  }
  DoubleBox box{-std::numeric_limits<double>::infinity()};
  EXPECT_EQ(Json::ToJson(box), R"({"value":"-Infinity"})");
}

TEST(JsonNumber, EveryKindOfFloatRoundTripsBitForBit) {
  // The fixed values cover what random bits would rarely hit: both ends of the range, both zeros,
  // the smallest denormals, and a pair whose shortest text narrows badly.
  std::vector<float> values = {std::numeric_limits<float>::max(),
                               -std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::denorm_min(),
                               -0.f,
                               0.f,
                               1.f / 3.f,
                               0x1.5c87fap-84f,
                               -0x1.5c87fap-84f};
  std::mt19937 bits(20240501);
  while (values.size() < 100000) {
    // Random bit patterns, not random numbers, spread the samples over all exponents; a uniform
    // range would give almost nothing but large values.
    float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
    // NaN and the infinities are left out because they travel as strings and have their own test.
    if (std::isfinite(value)) values.push_back(value);
  }
  int mismatches = 0;
  for (float value : values) {
    FloatBox back;
    // Bits are compared because -0 == 0 would hide a lost sign.
    if (!Json::FromJson(Json::ToJson(FloatBox{value}), back) ||
        std::bit_cast<std::uint32_t>(back.value) != std::bit_cast<std::uint32_t>(value)) {
      // Only the first five losses are printed, but all are counted, so a broken writer does not
      // flood the log.
      if (++mismatches <= 5) ADD_FAILURE() << "lost " << FloatText(value);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(JsonNumber, EveryKindOfDoubleRoundTripsBitForBit) {
  std::mt19937_64 bits(99);
  int mismatches = 0;
  for (int i = 0; i < 50000; ++i) {
    double value = std::bit_cast<double>(static_cast<std::uint64_t>(bits()));
    // Skipped patterns are not replaced, so slightly fewer than 50000 doubles are tested.
    if (!std::isfinite(value)) continue;
    DoubleBox back;
    if (!Json::FromJson(Json::ToJson(DoubleBox{value}), back) ||
        std::bit_cast<std::uint64_t>(back.value) != std::bit_cast<std::uint64_t>(value)) {
      ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(JsonNumber, FloatFromParsedKeepsTheFloatRangeAndItsEdge) {
  // The shortest text of the largest float is slightly above it and must still read as the largest float.
  EXPECT_EQ(JsonNumber::FloatFromParsed(3.4028235e38), std::numeric_limits<float>::max());
  EXPECT_EQ(JsonNumber::FloatFromParsed(-3.4028235e38), -std::numeric_limits<float>::max());
  // Beyond the range the answer is no value, not infinity, so an oversized number cannot slip in
  // as a valid float.
  EXPECT_FALSE(JsonNumber::FloatFromParsed(3.5e38).has_value());
  EXPECT_FALSE(JsonNumber::FloatFromParsed(-1e300).has_value());
  EXPECT_EQ(JsonNumber::FloatFromParsed(1e-50), 0.f);  // below the smallest float: rounds to zero
  EXPECT_EQ(JsonNumber::FloatFromParsed(0.1), 0.1f);
  // The shortest text of this float, read as a double and then rounded to float, lands on its neighbour
  // (one of the two such floats there are); the reader must still restore the float itself.
  const float hard = 0x1.5c87fap-84f;
  // Guards the example itself: if a plain cast gave the right float, the next two checks would
  // prove nothing.
  ASSERT_NE(static_cast<float>(7.038531e-26), hard);
  EXPECT_EQ(JsonNumber::FloatFromParsed(7.038531e-26), hard);
  EXPECT_EQ(JsonNumber::FloatFromParsed(-7.038531e-26), -hard);
  // More digits than a float holds: the nearest float.
  EXPECT_EQ(JsonNumber::FloatFromParsed(0.10000000000001), 0.1f);
}

}  // namespace
}  // namespace engine::json
