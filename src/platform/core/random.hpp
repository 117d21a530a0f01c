#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace engine {

// The engine's global random generator. Integer ranges exclude the maximum,
// float ranges include both ends. Seedable so that headless runs repeat exactly.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // [0, 1] inclusive
  // Fisher-Yates from the engine's generator, so a seeded run shuffles alike.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    for (int i = static_cast<int>(list.size()) - 1; i > 0; --i)
      std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(Range(0, i + 1))]);
  }

 private:
  static std::mt19937& Generator();
};

}  // namespace engine
