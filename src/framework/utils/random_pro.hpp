#pragma once

#include <random>
#include <vector>

#include "framework/utils/random_utils.hpp"
#include "framework/utils/seeded_random.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {

// A random source of its own, for choices that must not disturb the shared generators.
class RandomPro {
 public:
  RandomPro() : m_RNG(SeededRandom::FromTime()) {}
  explicit RandomPro(int seed) : m_RNG(SeededRandom::FromSeed(seed)) {}

  // [min, max); min when max <= min.
  int Range(int min, int max) { return SeededRandom::NextRange(m_RNG, min, max); }
  // (max - min) * fraction + min, the fraction in [0, 1).
  float Range(float min, float max) {
    return static_cast<float>(static_cast<double>(max - min) * SeededRandom::NextFraction(m_RNG) + min);
  }

  // An empty list is a caller error: logged, T{} returned.
  template <class T>
  T Sample(const std::vector<T>& list) {
    if (list.empty()) {
      engine::Log::Error("RandomPro.Sample: the list is empty");
      return T{};
    }
    return list[static_cast<std::size_t>(Range(0, static_cast<int>(list.size())))];
  }

  template <class T>
  void Shuffle(std::vector<T>& list) {
    RandomUtils::ShuffleWith(m_RNG, list);
  }

 private:
  std::mt19937 m_RNG;
};

}  // namespace Tarsk
