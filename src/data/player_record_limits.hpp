#pragma once

#include <optional>
#include <string>

namespace Tarsk {

struct PlayerSecret;

// The values a stored player record may hold. A record beyond them was not written by this
// game (or was damaged): it is refused where it is read, before any of its numbers sizes a
// list or a loop.
class PlayerRecordLimits {
 public:
  // Levels of the campaign, of the enemies' offset, of the upgrade tracks and of ships.
  static constexpr int kMaxLevel = 1'000'000;
  // Counters that only ever go up by one (plays of a level, cards, wins).
  static constexpr int kMaxCount = 1'000'000'000;
  static constexpr std::size_t kMaxShips = 1024;
  static constexpr std::size_t kMaxArenaShips = 16;
  static constexpr std::size_t kMaxRatingLevels = 64;
  static constexpr std::size_t kMaxTextLength = 1024;
  // The whole stored text; the largest record the limits allow is far below this.
  static constexpr std::size_t kMaxRecordBytes = 16u * 1024u * 1024u;

  // The first value out of bounds, named by its path ("countLevelTime[3]"), or nothing.
  static std::optional<std::string> Check(const PlayerSecret& record);
};

}  // namespace Tarsk
