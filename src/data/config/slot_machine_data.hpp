#pragma once

#include <vector>

namespace Tarsk {

// Weights of the slot machine's x1, x2 and x3 results, after a win and after a loss.
struct SlotMachineData {
  std::vector<int> winRatio;
  std::vector<int> loseRatio;

  template <class V>
  void Visit(V& v) {
    v.Field("winRatio", winRatio);
    v.Field("loseRatio", loseRatio);
  }
  friend bool operator==(const SlotMachineData&, const SlotMachineData&) = default;
};

}  // namespace Tarsk
