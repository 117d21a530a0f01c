#pragma once

#include <cstdint>

namespace engine {

// Which of the X, Y and Z components a constraint drives.
enum class Axes : std::uint8_t { None = 0, X = 1, Y = 2, Z = 4, All = 7 };

constexpr Axes operator|(Axes a, Axes b) {
  return static_cast<Axes>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr Axes operator&(Axes a, Axes b) {
  return static_cast<Axes>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr bool HasAxis(Axes set, int component) {
  return (static_cast<std::uint8_t>(set) & (1u << component)) != 0;
}

}  // namespace engine
