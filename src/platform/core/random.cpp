#include "platform/core/random.hpp"

#include <chrono>

namespace engine {

std::mt19937& Random::Generator() {
  static std::mt19937 s_Gen(
      static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return s_Gen;
}

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Built by hand rather than with a distribution so the sequence is the same on every library.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  std::uint64_t r = Generator()() % span;
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float Random::Value() {
  return static_cast<float>(static_cast<double>(Generator()()) / static_cast<double>(std::mt19937::max()));
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
