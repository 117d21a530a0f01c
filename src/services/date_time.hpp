#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Tarsk {

// A point in time as the game stores it: 100-nanosecond ticks since 0001-01-01 00:00:00,
// marked as UTC or local. Local conversions use the device's time zone rules (TZ).
struct DateTime {
  enum class Kind { Utc, Local };

  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  // 1970-01-01 00:00:00.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  // 9999-12-31 23:59:59.9999999.
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

  std::int64_t ticks = 0;
  Kind kind = Kind::Utc;

  // Nothing when the moment lies outside years 1 to 9999.
  static std::optional<DateTime> FromUnixSeconds(std::int64_t seconds);
  static DateTime FromUnixMicros(std::int64_t micros);
  static DateTime FromTicks(std::int64_t ticks, Kind kind) { return DateTime{ticks, kind}; }

  DateTime ToLocalTime() const;
  DateTime ToUniversalTime() const;
  // Midnight of the calendar day, same kind.
  std::int64_t DateTicks() const;
  // Whole days from `earlier` to this, truncated towards zero (negative when this is earlier).
  std::int64_t WholeDaysSince(const DateTime& earlier) const {
    return (ticks - earlier.ticks) / kTicksPerDay;
  }
  // "2026-12-25 08:30:00".
  std::string ToString() const;

  bool operator==(const DateTime&) const = default;
};

}  // namespace Tarsk
