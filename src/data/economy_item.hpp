#pragma once

#include <algorithm>
#include <cstdint>

#include "data/rounding.hpp"

namespace Tarsk {

// An amount of a currency (the player's gold).
struct EconomyItem {
  float floatValue = 0.0f;

  int IntValue() const { return RoundToEven(floatValue); }
  std::int64_t LongValue() const { return RoundToEvenLong(floatValue); }
  void CheckInit(float minValue) { floatValue = std::max(minValue, floatValue); }
  bool IsEnoughFor(float spendValue) const { return spendValue <= floatValue; }
  // Never below zero, whatever is spent.
  void SetSpend(float spendValue) { floatValue = std::max(0.0f, floatValue - spendValue); }
  void SetAdd(float addValue) { floatValue = std::max(0.0f, floatValue + addValue); }

  template <class V>
  void Visit(V& v) {
    v.Field("floatValue", floatValue);
  }
  friend bool operator==(const EconomyItem&, const EconomyItem&) = default;
};

}  // namespace Tarsk
