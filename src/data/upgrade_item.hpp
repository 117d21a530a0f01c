#pragma once

#include "data/rounding.hpp"

namespace Tarsk {

// An upgrade track (or a design curve): a level, the price of the next level and the
// current value, from a base at `baseLevel` growing linearly per level.
struct UpgradeItem {
  int level = 0;
  int price = 0;
  float floatValue = 0.0f;
  int basePrice = 0;
  int priceIncrease = 0;
  float baseValue = 0.0f;
  float valueAddPerLevel = 0.0f;
  int baseLevel = 1;

  int CountUpgrade() const { return level - baseLevel; }

  void SetConfig(int basePrice, int increase, float baseValue, float valueAddPerLevel, int baseLevel);
  void SetConfig(const UpgradeItem& config);
  void SetBaseValue(float value) { baseValue = value; }
  void SetLevelFromZero(float value) {
    baseValue = value;
    baseLevel = 0;
  }
  // Price and value at `level`; the value is accumulated one float addition per level, so
  // it matches what the game has always shown rather than a multiplication.
  void SetLevel(int level);
  void SetLevel();
  void UpgradeOne();
  int IntValue() const { return RoundToEven(floatValue); }
  int IntValueIncrease() const { return RoundToEven(valueAddPerLevel); }
  UpgradeItem Clone() const;

  template <class V>
  void Visit(V& v) {
    v.Field("level", level);
    v.Field("price", price);
    v.Field("floatValue", floatValue);
    v.Field("basePrice", basePrice);
    v.Field("priceIncrease", priceIncrease);
    v.Field("baseValue", baseValue);
    v.Field("valueAddPerLevel", valueAddPerLevel);
    v.Field("baseLevel", baseLevel);
    v.Property("CountUpgrade", [this] { return CountUpgrade(); });
  }
  friend bool operator==(const UpgradeItem&, const UpgradeItem&) = default;
};

}  // namespace Tarsk
