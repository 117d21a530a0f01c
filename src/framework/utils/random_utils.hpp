#pragma once

#include <cstddef>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/utils/seeded_random.hpp"
#include "platform/core/random.hpp"

namespace Tarsk {

// Random choices of the game. WeightRandom and Sample draw from the engine random; SampleWithSeed and
// Shuffle use the shared seeded generator `rng`, so a shuffle right after a seeded sample repeats too.
class RandomUtils {
 public:
  static std::mt19937 rng;  // time-seeded at start, replaced by SampleWithSeed

  // Index drawn in proportion to the weights; 0 when nothing qualifies (empty list, all weights 0).
  static int WeightRandom(const std::vector<float>& listWeight);

  // A uniformly chosen entry (engine random). An empty list is a caller error: logged, T{} returned.
  template <class T>
  static T Sample(const std::vector<T>& list) {
    if (list.empty()) return Empty<T>("Sample");
    return list[SampleIndex(list.size())];
  }
  // The index Sample draws for a list of `count` entries (count > 0), for reading the entry
  // where it lies.
  static std::size_t SampleIndex(std::size_t count) {
    return static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(count)));
  }

  // Reseeds `rng` with `seed`, then picks with it: the same seed always picks the same entry.
  template <class T>
  static T SampleWithSeed(const std::vector<T>& list, int seed) {
    rng = SeededRandom::FromSeed(seed);
    if (list.empty()) return Empty<T>("SampleWithSeed");
    return list[SeededRandom::NextBelow(rng, static_cast<std::uint32_t>(list.size()))];
  }

  // Fisher-Yates in place, drawing from `rng`.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    ShuffleWith(rng, list);
  }

  template <class T>
  static void ShuffleWith(std::mt19937& generator, std::vector<T>& list) {
    std::size_t n = list.size();
    while (n > 1) {
      std::size_t k = SeededRandom::NextBelow(generator, static_cast<std::uint32_t>(n));
      --n;
      std::iter_swap(list.begin() + static_cast<std::ptrdiff_t>(k),
                     list.begin() + static_cast<std::ptrdiff_t>(n));
    }
  }

 private:
  template <class T>
  static T Empty(std::string_view caller) {
    ReportEmpty(caller);
    return T{};
  }
  static void ReportEmpty(std::string_view caller);
};

}  // namespace Tarsk
