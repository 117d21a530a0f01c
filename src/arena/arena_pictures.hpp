#pragma once

#include <string_view>
#include <vector>

#include "data/config/arena_config.hpp"
#include "platform/ui/sprite_pictures.hpp"

namespace Tarsk {

// The arena's pictures, drawn from flat shapes when the game starts: a 3:2 flag for every
// country of the configuration (under the country's flag name), the gift closed and open,
// and the slot machine's reel symbols.
class ArenaPictures {
 public:
  static void Register(const ArenaConfig& config);
  // The shapes of the flag of a country code; a code without a design of its own gets two
  // bands in colours drawn from its letters, so every country still has a flag of its own.
  static std::vector<engine::PicturePart> Flag(std::string_view code);
};

}  // namespace Tarsk
