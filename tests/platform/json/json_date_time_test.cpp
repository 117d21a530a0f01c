/*
 * Checks the conversion between time points and ISO 8601 style text in both directions. Append
 * writes one fixed UTC shape with nine fractional digits, while Parse takes more: offsets, a
 * missing zone and fractions of other lengths. Parse can fill a time point, where it also fails if
 * the value does not fit that type, or plain seconds and nanoseconds. The last test sends time
 * points through Json as fields of a record.
 */
#include "platform/json/json_date_time.hpp"

#include <gtest/gtest.h>

#include <random>

#include "platform/json/json.hpp"

namespace engine::json {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Templated on the duration so that time points in seconds, microseconds and nanoseconds all go
// through the same Append.
template <class D>
std::string Text(time_point<system_clock, D> time) {
  std::string out;
  JsonDateTime::Append(out, time);
  return out;
}

TEST(JsonDateTime, WritesUtcWithNineFractionalDigits) {
  struct Case {
    // The rows with single nanoseconds need a clock that ticks in nanoseconds; they would not
    // convert implicitly to a coarser time point.
    system_clock::time_point time;
    const char* text;
  };
  // Times before 1970 must round down to the second: -500ms is second -1 plus 500000000ns, hence
  // 23:59:59.5. Rounding towards zero would leave a negative fraction.
  const Case cases[] = {
      {system_clock::time_point{}, "1970-01-01T00:00:00.000000000Z"},
      {sys_days{2024y / March / 5} + 7h + 8min + 9s + 123456789ns, "2024-03-05T07:08:09.123456789Z"},
      {sys_days{2024y / February / 29} + 23h + 59min + 59s + 999999999ns, "2024-02-29T23:59:59.999999999Z"},
      {system_clock::time_point{} - 500ms, "1969-12-31T23:59:59.500000000Z"},
      {sys_days{1900y / March / 1}, "1900-03-01T00:00:00.000000000Z"},
      {sys_days{2000y / January / 1} - 1ns, "1999-12-31T23:59:59.999999999Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.time), c.text);
}

TEST(JsonDateTime, WritesFarYearsInTheExpandedForm) {
  // Whole seconds are needed here, because a 64-bit count of nanoseconds ends in the year 2262.
  // Years past 9999 get a plus sign and a fifth digit; negative years keep four digits after the
  // minus.
  EXPECT_EQ(Text(sys_seconds{sys_days{year{10000} / 1 / 1}}), "+10000-01-01T00:00:00.000000000Z");
  EXPECT_EQ(Text(sys_seconds{sys_days{year{-1} / 12 / 31}}), "-0001-12-31T00:00:00.000000000Z");
  sys_seconds back;
  ASSERT_TRUE(JsonDateTime::Parse("+10000-01-01T00:00:00.000000000Z", back));
  EXPECT_EQ(back, sys_seconds{sys_days{year{10000} / 1 / 1}});
  ASSERT_TRUE(JsonDateTime::Parse("-0001-12-31T00:00:00Z", back));
  EXPECT_EQ(back, sys_seconds{sys_days{year{-1} / 12 / 31}});
}

TEST(JsonDateTime, ReadsZonesAndFractionsOfAnyLength) {
  const sys_time<nanoseconds> base = sys_days{2024y / March / 5} + 7h + 8min + 9s;
  struct Case {
    const char* text;
    sys_time<nanoseconds> expected;
  };
  // An offset is subtracted to reach UTC: 14:08:09+07:00 is 07:08:09, and 23:08:09-08:00 on 4
  // March becomes 07:08:09 on 5 March, so the date may move too.
  const Case cases[] = {
      {"2024-03-05T07:08:09Z", base},
      {"2024-03-05T07:08:09z", base},
      {"2024-03-05T07:08:09", base},  // no zone: UTC
      {"2024-03-05t07:08:09.5Z", base + 500ms},
      {"2024-03-05T07:08:09.1234567Z", base + 123456700ns},
      {"2024-03-05T07:08:09.1234567891Z", base + 123456789ns},  // beyond nanoseconds: dropped
      {"2024-03-05T14:08:09.000+07:00", base},
      {"2024-03-05T14:08:09+0700", base},
      {"2024-03-05T14:08:09+07", base},
      {"2024-03-05T01:38:09-05:30", base},
      {"2024-03-04T23:08:09-08:00", base},
  };
  for (const Case& c : cases) {
    sys_time<nanoseconds> parsed;
    ASSERT_TRUE(JsonDateTime::Parse(c.text, parsed)) << c.text;
    EXPECT_EQ(parsed, c.expected) << c.text;
  }
}

TEST(JsonDateTime, RejectsTextThatIsNotAValidDateTime) {
  // Dates are checked against the calendar and not just by digit count, so 31 April fails. Hour 24
  // and second 60 are refused as well, which means leap seconds cannot be read.
  const char* bad[] = {
      "",
      "yesterday",
      "2024-03-05",
      "2024-3-05T07:08:09Z",
      "24-03-05T07:08:09Z",
      "2024-03-05 07:08:09Z",
      "2024-03-05T07:08Z",
      "2024-13-01T00:00:00Z",
      "2024-00-01T00:00:00Z",
      "2024-04-31T00:00:00Z",
      "2023-02-29T00:00:00Z",
      "1900-02-29T00:00:00Z",
      "2024-03-05T24:00:00Z",
      "2024-03-05T07:60:00Z",
      "2024-03-05T07:08:60Z",
      "2024-03-05T07:08:09.Z",
      "2024-03-05T07:08:09+25:00",
      "2024-03-05T07:08:09+07:",
      "2024-03-05T07:08:09+7",
      "2024-03-05T07:08:09Zjunk",
      "2024-03-05T07:08:09Q",
      "+123456789012-01-01T00:00:00Z",
  };
  for (const char* text : bad) {
    // The form with plain numbers is used so that a refusal comes from the text and not from a
    // time point type too narrow for the year.
    std::int64_t seconds = 0;
    std::uint32_t nanos = 0;
    EXPECT_FALSE(JsonDateTime::Parse(text, seconds, nanos)) << text;
  }
}

TEST(JsonDateTime, AcceptsLeapDaysOfLeapYearsOnly) {
  sys_seconds parsed;
  EXPECT_TRUE(JsonDateTime::Parse("2000-02-29T00:00:00Z", parsed));
  EXPECT_EQ(parsed, sys_seconds{sys_days{2000y / February / 29}});
  EXPECT_TRUE(JsonDateTime::Parse("2024-02-29T00:00:00Z", parsed));
  // 2100 divides by 100 but not by 400, so it has no 29 February, whereas 2000 does.
  EXPECT_FALSE(JsonDateTime::Parse("2100-02-29T00:00:00Z", parsed));
}

TEST(JsonDateTime, RefusesTimesTheTimePointTypeCannotHold) {
  sys_time<nanoseconds> nanos;
  EXPECT_FALSE(JsonDateTime::Parse("2300-01-01T00:00:00Z", nanos));
  EXPECT_FALSE(JsonDateTime::Parse("1600-01-01T00:00:00Z", nanos));
  // The largest nanosecond count is 9223372036854775807, which is this very instant; one
  // nanosecond more must fail instead of wrapping round to a negative time.
  EXPECT_TRUE(JsonDateTime::Parse("2262-04-11T23:47:16.854775807Z", nanos));
  EXPECT_EQ(nanos, sys_time<nanoseconds>::max());
  EXPECT_FALSE(JsonDateTime::Parse("2262-04-11T23:47:16.854775808Z", nanos));
  sys_seconds seconds;
  // The same text that failed above fits once the type counts seconds, so the limit belongs to the
  // target type and not to the parser.
  EXPECT_TRUE(JsonDateTime::Parse("2300-01-01T00:00:00Z", seconds));
}

TEST(JsonDateTime, RoundTripsExactlyAtEveryPrecision) {
  // A fixed seed repeats the same times on each run. The range spans the whole type, so about half
  // of them lie before 1970.
  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::int64_t> anyNanos(
      sys_time<nanoseconds>::min().time_since_epoch().count(),
      sys_time<nanoseconds>::max().time_since_epoch().count());
  for (int i = 0; i < 20000; ++i) {
    sys_time<nanoseconds> time{nanoseconds(anyNanos(random))};
    sys_time<nanoseconds> back;
    ASSERT_TRUE(JsonDateTime::Parse(Text(time), back)) << Text(time);
    ASSERT_EQ(back, time) << Text(time);

    // Microsecond values are still written with nine digits, the last three being zero, and must
    // come back to the same tick.
    auto micros = floor<microseconds>(time);
    sys_time<microseconds> microsBack;
    ASSERT_TRUE(JsonDateTime::Parse(Text(micros), microsBack));
    ASSERT_EQ(microsBack, micros);
  }
}

struct Stamp {
  system_clock::time_point when{};
  // Starts with a value so that reading null has to clear it; an empty default would let a reader
  // that ignores null pass.
  std::optional<system_clock::time_point> maybe = sys_days{2000y / 1 / 1};
  template <class V>
  void Visit(V& v) {
    v.Field("when", when);
    v.Field("maybe", maybe);
  }
};

TEST(JsonDateTime, TravelsInsideRecords) {
  Stamp stamp{sys_days{2031y / July / 4} + 3h + 1ns, std::nullopt};
  std::string text = Json::ToJson(stamp);
  EXPECT_EQ(text, R"({"when":"2031-07-04T03:00:00.000000001Z","maybe":null})");
  Stamp back;
  ASSERT_TRUE(back.maybe.has_value());
  ASSERT_TRUE(Json::FromJson(text, back));
  EXPECT_EQ(back.when, stamp.when);
  EXPECT_FALSE(back.maybe.has_value());
}

}  // namespace
}  // namespace engine::json
