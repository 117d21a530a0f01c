#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine's global random generator. Integer ranges exclude the maximum,
// float ranges include both ends. Seedable so that headless runs repeat exactly.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // [0, 1] inclusive

 private:
  static std::mt19937& Generator();
};

}  // namespace engine
