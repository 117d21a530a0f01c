#include "framework/utils/number_formatter.hpp"

#include <array>
#include <cmath>

namespace Tarsk {
namespace {

constexpr int kLetterCount = 26;

// "a" is 10^12, "b" 10^15, ... "z" 10^87.
const std::array<double, kLetterCount>& Thresholds() {
  static const std::array<double, kLetterCount> s_Thresholds = [] {
    std::array<double, kLetterCount> thresholds{};
    for (int i = 0; i < kLetterCount; ++i) thresholds[i] = std::pow(10.0, 3 * i + 12);
    return thresholds;
  }();
  return s_Thresholds;
}

}  // namespace

std::string NumberFormatter::FormatMoney(std::int64_t n) {
  const auto& thresholds = Thresholds();
  // 2^63 as a double: thresholds at or above it are out of a 64-bit integer's reach.
  const double int64Limit = std::ldexp(1.0, 63);
  for (int i = kLetterCount - 1; i >= 0; --i) {
    if (thresholds[i] >= int64Limit) continue;
    // Compared as integers: as doubles, 999 999 999 999 999 999 would round up to 10^18 and show as "0cc".
    const auto threshold = static_cast<std::int64_t>(thresholds[i]);
    if (n >= threshold) {
      const char letter = static_cast<char>('a' + i);
      return std::to_string(n / threshold) + letter + letter;
    }
  }
  if (static_cast<float>(n) >= 1e10f) return std::to_string(n / 1000000000) + "B";
  if (n >= 10000000) return std::to_string(n / 1000000) + "M";
  if (n >= 100000) return std::to_string(n / 1000) + "K";
  return std::to_string(n);
}

std::string NumberFormatter::FormatMoney(std::int32_t n) { return FormatMoney(static_cast<std::int64_t>(n)); }

}  // namespace Tarsk
