#include "platform/json/json_date_time.hpp"

#include <cstdio>

namespace engine::json {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Proleptic Gregorian calendar <-> days since 1970-01-01, valid for any 64-bit day count we can reach.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

bool IsLeap(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

unsigned DaysInMonth(std::int64_t year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Reads exactly `count` digits.
bool Digits(std::string_view text, std::size_t& pos, int count, unsigned& value) {
  value = 0;
  for (int i = 0; i < count; ++i, ++pos) {
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return false;
    value = value * 10 + static_cast<unsigned>(text[pos] - '0');
  }
  return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

void JsonDateTime::Append(std::string& out, std::int64_t secondsSinceEpoch, std::uint32_t nanoseconds) {
  const std::int64_t days = FloorDiv(secondsSinceEpoch, kSecondsPerDay);
  const std::int64_t secondOfDay = secondsSinceEpoch - days * kSecondsPerDay;
  std::int64_t year = 0;
  unsigned month = 0;
  unsigned day = 0;
  CivilFromDays(days, year, month, day);
  char buffer[64];
  // Years beyond four digits use the expanded ISO form with a sign.
  const char* yearFormat = (year >= 0 && year <= 9999) ? "%04lld" : "%+05lld";
  int n = std::snprintf(buffer, sizeof buffer, yearFormat, static_cast<long long>(year));
  out.append(buffer, static_cast<std::size_t>(n));
  n = std::snprintf(buffer, sizeof buffer, "-%02u-%02uT%02u:%02u:%02u.%09uZ", month, day,
                    static_cast<unsigned>(secondOfDay / 3600), static_cast<unsigned>(secondOfDay / 60 % 60),
                    static_cast<unsigned>(secondOfDay % 60),
                    static_cast<unsigned>(nanoseconds % 1000000000u));
  out.append(buffer, static_cast<std::size_t>(n));
}

bool JsonDateTime::Parse(std::string_view text, std::int64_t& secondsSinceEpoch, std::uint32_t& nanoseconds) {
  std::size_t pos = 0;
  bool negativeYear = false;
  bool expandedYear = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negativeYear = text[0] == '-';
    expandedYear = true;
    ++pos;
  }
  std::int64_t year = 0;
  std::size_t yearDigits = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    if (++yearDigits > 11) return false;  // keeps the second count inside 64 bits
    year = year * 10 + (text[pos] - '0');
    ++pos;
  }
  if (yearDigits < 4 || (!expandedYear && yearDigits != 4)) return false;
  if (negativeYear) year = -year;

  unsigned month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!Expect(text, pos, '-') || !Digits(text, pos, 2, month) || !Expect(text, pos, '-') ||
      !Digits(text, pos, 2, day))
    return false;
  if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't')) return false;
  ++pos;
  if (!Digits(text, pos, 2, hour) || !Expect(text, pos, ':') || !Digits(text, pos, 2, minute) ||
      !Expect(text, pos, ':') || !Digits(text, pos, 2, second))
    return false;
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59)
    return false;

  std::uint32_t nanos = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    int fractionDigits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      // Digits beyond nanoseconds cannot be held; they are dropped (rounding toward the past).
      if (fractionDigits < 9) nanos = nanos * 10 + static_cast<std::uint32_t>(text[pos] - '0');
      ++fractionDigits;
      ++pos;
    }
    if (fractionDigits == 0) return false;
    for (int i = fractionDigits; i < 9; ++i) nanos *= 10;
  }

  std::int64_t offsetSeconds = 0;
  if (pos < text.size()) {
    char zone = text[pos++];
    if (zone == '+' || zone == '-') {
      unsigned offsetHours = 0, offsetMinutes = 0;
      if (!Digits(text, pos, 2, offsetHours)) return false;
      bool colon = pos < text.size() && text[pos] == ':';
      if (colon) ++pos;
      if ((colon || pos < text.size()) && !Digits(text, pos, 2, offsetMinutes)) return false;
      if (offsetHours > 23 || offsetMinutes > 59) return false;
      offsetSeconds =
          (static_cast<std::int64_t>(offsetHours) * 3600 + offsetMinutes * 60) * (zone == '-' ? -1 : 1);
    } else if (zone != 'Z' && zone != 'z') {
      return false;
    }
  }
  if (pos != text.size()) return false;

  secondsSinceEpoch =
      DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second - offsetSeconds;
  nanoseconds = nanos;
  return true;
}

}  // namespace engine::json
