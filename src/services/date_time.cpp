#include "services/date_time.hpp"

#include <ctime>

namespace Tarsk {

namespace {

constexpr std::int64_t kSecondsFrom0001To1970 = DateTime::kUnixEpochTicks / DateTime::kTicksPerSecond;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The zone's offset from UTC, in seconds, at a UTC moment.
long OffsetAtUtc(std::int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

}  // namespace

std::optional<DateTime> DateTime::FromUnixSeconds(std::int64_t seconds) {
  const std::int64_t lowest = -kSecondsFrom0001To1970;
  const std::int64_t highest = kMaxTicks / kTicksPerSecond - kSecondsFrom0001To1970;
  if (seconds < lowest || seconds > highest) return std::nullopt;
  return DateTime{kUnixEpochTicks + seconds * kTicksPerSecond, Kind::Utc};
}

DateTime DateTime::FromUnixMicros(std::int64_t micros) {
  return DateTime{kUnixEpochTicks + micros * 10, Kind::Utc};
}

DateTime DateTime::ToLocalTime() const {
  if (kind == Kind::Local) return *this;
  const std::int64_t unix = FloorDiv(ticks - kUnixEpochTicks, kTicksPerSecond);
  return DateTime{ticks + static_cast<std::int64_t>(OffsetAtUtc(unix)) * kTicksPerSecond, Kind::Local};
}

DateTime DateTime::ToUniversalTime() const {
  if (kind == Kind::Utc) return *this;
  const std::int64_t localUnix = FloorDiv(ticks - kUnixEpochTicks, kTicksPerSecond);
  // The offset that applies at the UTC moment this local time stands for; near a change of
  // offset the first guess is corrected once.
  long offset = OffsetAtUtc(localUnix);
  offset = OffsetAtUtc(localUnix - offset);
  return DateTime{ticks - static_cast<std::int64_t>(offset) * kTicksPerSecond, Kind::Utc};
}

std::int64_t DateTime::DateTicks() const { return FloorDiv(ticks, kTicksPerDay) * kTicksPerDay; }

std::string DateTime::ToString() const {
  const std::int64_t unix = FloorDiv(ticks - kUnixEpochTicks, kTicksPerSecond);
  const std::time_t t = static_cast<std::time_t>(unix);
  std::tm tm{};
  gmtime_r(&t, &tm);  // the ticks already hold the kind's wall clock
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

}  // namespace Tarsk
