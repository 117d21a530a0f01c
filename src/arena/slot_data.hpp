#pragma once

#include <string>

namespace Tarsk {

// One cell of the slot machine's reel: its multiplier (1 to 3) and its picture.
struct SlotData {
  int multiply = 1;
  std::string sprite;
};

}  // namespace Tarsk
