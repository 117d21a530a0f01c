/*
 * Picks random indices, by weight or from those not yet used, and holds small integer helpers. The
 * draws all come from engine::Random, so SetRandomSeed affects each of them.
 */
#include "framework/utils/math_helper.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/core/random.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {

std::vector<int> MathHelper::listTemp;

namespace {

// Only positive ratios take part, in the total as in the walk: a negative entry counted in the total
// would shrink the range drawn from and starve the entries after it.
template <class T, class Sum>
int IndexByRatio(std::span<const T> ratio, int itemLength) {
  // Integer ratios are summed in 64 bits, so large weights do not overflow an int.
  Sum total = 0;
  for (T value : ratio) {
    if (value > 0) total += value;
  }
  float drawn = engine::Random::Range(0.f, static_cast<float>(total));
  Sum reached = 0;
  for (std::size_t i = 0; i < ratio.size(); ++i) {
    if (ratio[i] <= 0) continue;
    reached += ratio[i];
    // With ratios 2, 0, 3 the total is 5; a draw of 2.5 passes 2, skips the zero and returns index
    // 2.
    if (drawn <= static_cast<float>(reached)) return static_cast<int>(i);
  }
  // Reached when no ratio is positive, so the weights are ignored.
  return engine::Random::Range(0, itemLength);
}

}  // namespace

int MathHelper::GetRandomIndexByRatioList(std::span<const int> ratio, int itemLength) {
  return IndexByRatio<int, std::int64_t>(ratio, itemLength);
}

int MathHelper::GetRandomIndexByRatioList(std::span<const float> ratio, int itemLength) {
  return IndexByRatio<float, float>(ratio, itemLength);
}

int MathHelper::GetRandomIndexByList(const std::vector<int>& listUsed, int itemCount) {
  // The list is shared between calls to reuse its storage, so calls must not overlap on different
  // threads.
  listTemp.clear();
  for (int i = 0; i < itemCount; ++i) {
    if (std::find(listUsed.begin(), listUsed.end(), i) == listUsed.end()) listTemp.push_back(i);
  }
  if (listTemp.empty()) {
    engine::Log::Errorf("MathHelper.GetRandomIndexByList: all {} indices are used", itemCount);
    return engine::Random::Range(0, itemCount);
  }
  return listTemp[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(listTemp.size())))];
}

void MathHelper::SetRandomSeed(int seed) { engine::Random::InitState(static_cast<std::uint32_t>(seed)); }

// The upper bound is applied last, so if min exceeds max the result is max.
int MathHelper::ClampInt(int value, int min, int max) {
  if (value < min) value = min;
  if (value > max) value = max;
  return value;
}

}  // namespace Tarsk
