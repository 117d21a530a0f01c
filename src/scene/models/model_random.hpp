#pragma once

#include <cstdint>

namespace skarrow::scene::models {

// A tiny generator of our own for the procedural models: std::uniform_*_distribution may differ
// between standard libraries, and a model must come out the same everywhere.
class ModelRandom {
 public:
  explicit ModelRandom(std::uint32_t seed) : state_(seed) {}

  std::uint32_t Next() {
    std::uint32_t z = (state_ += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
  }
  // [0, 1)
  float Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
  // [lo, hiExclusive); lo when the range is empty.
  int Range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hiExclusive - lo));
  }

 private:
  std::uint32_t state_;
};

}  // namespace skarrow::scene::models
