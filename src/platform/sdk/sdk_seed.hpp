#pragma once

#include <cstdint>
#include <string_view>

namespace engine::sdk {

// A seed for one stream of draws (one ad unit, one SDK), mixed from the configured seed and
// a name with FNV-1a: the same on every machine and library, unlike std::hash. Separate
// streams keep a unit's outcomes the same whatever the other units are asked in between.
constexpr std::uint32_t SeedFor(std::uint32_t seed, std::string_view stream) {
  std::uint32_t h = 2166136261u ^ seed;
  for (char c : stream) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

}  // namespace engine::sdk
