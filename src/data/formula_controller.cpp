/*
 * Computes card requirements, card prices and values that grow with level, each from its arguments
 * and the class constants alone. The two growth functions calculate in float and round to an
 * integer only at the end, through RoundToEvenLong. TestFormula logs the two card formulas over a
 * spread of levels.
 */
#include "data/formula_controller.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "data/rounding.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {

std::int64_t FormulaController::CardRequireUpgradeLevel(std::int64_t level) {
  if (level < 3) return CardRequireLevel1;
  const float steps = std::floor(static_cast<float>(level) / static_cast<float>(CardUpgradeShipFactor));
  return static_cast<std::int64_t>(steps) + 2;
}

std::int64_t FormulaController::CardCollectionPrice(std::int64_t buyCount) {
  // Saturated instead of overflowing for counts no player can reach.
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // Both limits are found by division before anything is multiplied, because signed overflow is
  // undefined behaviour.
  if (buyCount > (kMax - BaseCardCollectionPrice) / CardPriceEachLevel) return kMax;
  if (buyCount < kMin / CardPriceEachLevel + 1) return kMin;
  return CardPriceEachLevel * buyCount - BaseCardCollectionPrice;
}

// Compound growth: base 100 at 10 percent and level 3 gives 100 * 1.1^2 = 121. Level 1 has
// exponent 0 and returns the rounded base.
std::int64_t FormulaController::GetPowerValueAtLevel(float baseValue, float percentPerLevel, int level) {
  const float factor = 1.0f + percentPerLevel / 100.0f;
  // The power is taken in double and brought back to float, as the engine's float power does.
  const auto exponent = static_cast<double>(static_cast<std::int64_t>(level) - 1);
  const auto power = static_cast<float>(std::pow(static_cast<double>(factor), exponent));
  const float value = baseValue * power;
  return RoundToEvenLong(value);
}

// Linear growth: base 100 with 5 per level gives 110 at level 3.
std::int64_t FormulaController::GetAddValueAtLevel(float baseValue, float valueAddPerLevel, int level) {
  const auto steps = static_cast<float>(static_cast<std::int64_t>(level) - 1);
  const float value = baseValue + steps * valueAddPerLevel;
  return RoundToEvenLong(value);
}

namespace {

// Gives 1 to 9, 10 to 90 and so on up to 90000, then 100000, so a few lines cover five orders of
// magnitude.
std::vector<std::int64_t> TestLevels() {
  std::vector<std::int64_t> levels;
  for (std::int64_t step = 1; step <= 10000; step *= 10) {
    for (std::int64_t i = 1; i <= 9; ++i) levels.push_back(i * step);
  }
  levels.push_back(100000);
  return levels;
}

}  // namespace

void FormulaController::TestFormula() {
  const std::vector<std::int64_t> levels = TestLevels();
  engine::Log::Warning("CardRequireUpgradeLevel");
  for (std::int64_t level : levels) engine::Log::Infof("Level {}: {}", level, CardRequireUpgradeLevel(level));
  engine::Log::Warning("CardCollectionPrice");
  for (std::int64_t level : levels) engine::Log::Infof("Level {}: {}", level, CardCollectionPrice(level));
}

}  // namespace Tarsk
