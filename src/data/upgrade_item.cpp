/*
 * Works out the price and value of an upgrade track. SetConfig stores the base numbers only, so
 * price and value stay as they were until SetLevel derives them; UpgradeOne then moves level,
 * price and value on by one step.
 */
#include "data/upgrade_item.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/log/log.hpp"

namespace Tarsk {

void UpgradeItem::SetConfig(int newBasePrice, int increase, float newBaseValue, float addPerLevel,
                            int newBaseLevel) {
  basePrice = newBasePrice;
  priceIncrease = increase;
  baseValue = newBaseValue;
  valueAddPerLevel = addPerLevel;
  baseLevel = newBaseLevel;
}

void UpgradeItem::SetConfig(const UpgradeItem& config) {
  SetConfig(config.basePrice, config.priceIncrease, config.baseValue, config.valueAddPerLevel,
            config.baseLevel);
}

void UpgradeItem::SetLevel(int newLevel) {
  if (newLevel < 0) {
    engine::Log::Error("Cannot set level < 0");
    return;
  }
  level = newLevel;
  price = basePrice;
  floatValue = baseValue;
  // A level at or below the base keeps the base price and value. With base level 1, base price 100
  // and an increase of 20, level 4 takes 3 steps and costs 160.
  if (newLevel > baseLevel) {
    const std::int64_t steps = static_cast<std::int64_t>(newLevel) - baseLevel;
    // In 64 bits and saturated: a far level must not overflow the price.
    const std::int64_t wide = basePrice + static_cast<std::int64_t>(priceIncrease) * steps;
    price = static_cast<int>(std::clamp<std::int64_t>(wide, INT32_MIN, INT32_MAX));
    float v = baseValue;
    for (std::int64_t i = 0; i < steps; ++i) {
      const float next = v + valueAddPerLevel;
      if (next == v) break;  // every further addition would leave it as it is
      v = next;
    }
    floatValue = v;
  }
}

void UpgradeItem::SetLevel() { SetLevel(std::max(baseLevel, level)); }

void UpgradeItem::UpgradeOne() {
  level += 1;
  price += priceIncrease;
  floatValue += valueAddPerLevel;
}

// Price and value are worked out again from the configuration, not copied.
UpgradeItem UpgradeItem::Clone() const {
  UpgradeItem copy;
  copy.SetConfig(*this);
  copy.SetLevel(level);
  return copy;
}

}  // namespace Tarsk
