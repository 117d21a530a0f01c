#pragma once

#include <cstdint>
#include <string>

namespace Tarsk {

// What the plate above an arena opponent shows; a sprite is named by its icon.
struct ArenaInfo {
  std::int32_t level = 0;
  std::string name;
  std::string flag;

  static const ArenaInfo& Empty() {
    static const ArenaInfo empty;
    return empty;
  }
};

}  // namespace Tarsk
