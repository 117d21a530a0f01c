#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>
#include <string>
#include <string_view>

namespace engine::json {

// ISO 8601 text of points in time: "2024-03-05T07:08:09.123456789Z". Always written in UTC with nine
// fractional digits, which restores any system-clock time point of second or finer precision exactly.
// Reading accepts any number of fractional digits, "Z" or a "+hh:mm"/"-hh:mm" offset, and takes a text
// without a zone as UTC.
class JsonDateTime {
 public:
  static void Append(std::string& out, std::int64_t secondsSinceEpoch, std::uint32_t nanoseconds);
  static bool Parse(std::string_view text, std::int64_t& secondsSinceEpoch, std::uint32_t& nanoseconds);

  template <class D>
  static void Append(std::string& out, std::chrono::time_point<std::chrono::system_clock, D> time) {
    static_assert(std::ratio_less_equal_v<typename D::period, std::ratio<1>>,
                  "time points coarser than a second are not written as JSON");
    auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    auto rest = std::chrono::duration_cast<std::chrono::nanoseconds>(time - seconds);
    Append(out, seconds.time_since_epoch().count(), static_cast<std::uint32_t>(rest.count()));
  }

  // False when the text is not a date-time or lies outside what the time point type can hold.
  template <class D>
  static bool Parse(std::string_view text, std::chrono::time_point<std::chrono::system_clock, D>& out) {
    static_assert(std::ratio_less_equal_v<typename D::period, std::ratio<1>>,
                  "time points coarser than a second are not read from JSON");
    using namespace std::chrono;
    using TimePoint = time_point<system_clock, D>;
    std::int64_t seconds = 0;
    std::uint32_t nanos = 0;
    if (!Parse(text, seconds, nanos)) return false;
    const std::int64_t lowest = ceil<std::chrono::seconds>(TimePoint::min()).time_since_epoch().count();
    const std::int64_t highest = floor<std::chrono::seconds>(TimePoint::max()).time_since_epoch().count();
    if (seconds < lowest || seconds > highest) return false;
    TimePoint whole = time_point_cast<D>(sys_seconds(std::chrono::seconds(seconds)));
    D fraction = floor<D>(nanoseconds(nanos));
    if (whole > TimePoint::max() - fraction) return false;
    out = whole + fraction;
    return true;
  }
};

}  // namespace engine::json
