#pragma once

#include <cstdint>
#include <random>

namespace Tarsk {

// Draws from a seeded std::mt19937 with reductions written out by hand. The generator's output is fixed by
// the C++ standard but the standard distributions are not, and seeded choices (enemy strength per level,
// the level map) must come out the same with every standard library.
class SeededRandom {
 public:
  // The seed's 32 bits as they are, so negative seeds are as good as positive ones.
  static std::mt19937 FromSeed(int seed) { return std::mt19937(static_cast<std::uint32_t>(seed)); }
  // A seed from the clock, different for generators created in the same tick.
  static std::mt19937 FromTime();

  // Uniform in [0, bound); 0 when bound is 0 or 1.
  static std::uint32_t NextBelow(std::mt19937& generator, std::uint32_t bound);
  // Uniform in [min, max); min when max <= min.
  static int NextRange(std::mt19937& generator, int min, int max);
  // Uniform in [0, 1) with 53 random bits.
  static double NextFraction(std::mt19937& generator);
};

}  // namespace Tarsk
