/*
 * Seeds generators and reduces their raw 32-bit output with plain integer and double arithmetic.
 * NextRange rests on NextBelow, which may use up several draws, and NextFraction uses two, so the
 * order and kind of calls on a generator decide what later calls return.
 */
#include "framework/utils/seeded_random.hpp"

#include <atomic>
#include <chrono>

namespace Tarsk {

std::mt19937 SeededRandom::FromTime() {
  static std::atomic<std::uint32_t> s_Created{0};
  auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  std::uint32_t count = s_Created.fetch_add(1, std::memory_order_relaxed);
  std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32), count};
  return std::mt19937(seed);
}

std::uint32_t SeededRandom::NextBelow(std::mt19937& generator, std::uint32_t bound) {
  if (bound <= 1) return 0;
  // Reject the few top values that would make the low results more likely than the high ones.
  const std::uint32_t threshold = static_cast<std::uint32_t>(0u - bound) % bound;  // 2^32 mod bound
  // For bound 10 the threshold is 6: values 0 to 5 are drawn again, leaving 4294967290 values, a
  // multiple of 10.
  for (;;) {
    auto value = static_cast<std::uint32_t>(generator());
    if (value >= threshold) return value % bound;
  }
}

int SeededRandom::NextRange(std::mt19937& generator, int min, int max) {
  if (max <= min) return min;
  // Subtracted in 64 bits because the distance can exceed int; the widest, 4294967295, still fits
  // the unsigned span.
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(NextBelow(generator, span)));
}

double SeededRandom::NextFraction(std::mt19937& generator) {
  auto high = static_cast<std::uint32_t>(generator()) >> 5;  // 27 bits
  auto low = static_cast<std::uint32_t>(generator()) >> 6;   // 26 bits
  return (high * 67108864.0 + low) / 9007199254740992.0;
}

}  // namespace Tarsk
