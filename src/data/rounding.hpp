#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Tarsk {

// Nearest integer with halves to the even one (2.5 -> 2, 3.5 -> 4), as every shown
// value of the game is rounded. Out-of-range values saturate instead of overflowing.
inline std::int64_t RoundToEvenLong(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);  // the default rounding mode is to-nearest-even
  if (r >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (r <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

inline int RoundToEven(double v) {
  const std::int64_t r = RoundToEvenLong(v);
  if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (r < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

}  // namespace Tarsk
