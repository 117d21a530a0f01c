/*
 * Holds the arena's saved state: one record describes a generated opponent, the other keeps the
 * win count, the opponents on offer and their expiry time. Both hand their members to a visitor by
 * key, so reading and writing can share one template. Opponents are nested in the arena record,
 * and equality compares them member by member.
 */
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "data/config/arena_config.hpp"

namespace Tarsk {

// Only references to PlayerSecret appear below, so this declaration is enough and the header need
// not include the player record.
struct PlayerSecret;

// One generated arena opponent.
struct ArenaShipData {
  std::string name;
  std::string countryCode;
  ArenaShipPower powerLevel = ArenaShipPower::Weak;
  int level = 0;
  bool win = false;
  int atk = 0;
  int hp = 0;
  int gold = 0;

  template <class V>
  void Visit(V& v) {
    // The visitor sees these strings, not the C++ names, so renaming a member leaves its key
    // unchanged.
    v.Field("name", name);
    v.Field("countryCode", countryCode);
    v.Field("powerLevel", powerLevel);
    v.Field("level", level);
    v.Field("win", win);
    v.Field("atk", atk);
    v.Field("hp", hp);
    v.Field("gold", gold);
  }
  friend bool operator==(const ArenaShipData&, const ArenaShipData&) = default;
};

// The arena state kept in the player record: wins toward the gift, the player's arena name,
// the three current opponents and when they expire.
struct ArenaData {
  using Clock = std::chrono::system_clock;

  int winCount = 0;
  std::string playerName;
  std::vector<ArenaShipData> ships;
  // Value-initialised to the clock's epoch, so a fresh record holds a time long past.
  Clock::time_point timeDone{};

  void SetNewShips(const PlayerSecret& playerData);
  void SetTimeDone();
  void ResetArena(const PlayerSecret& playerData);
  static int GetLevel(ArenaShipPower power, const PlayerSecret& playerData);
  static int PowerRewardMulti(const ArenaShipData& opponent);
  bool CanOpen() const;
  void ResetWinCount() { winCount = 0; }
  void SetPlayerName(std::string name) { playerName = std::move(name); }

  template <class V>
  void Visit(V& v) {
    v.Field("winCount", winCount);
    v.Field("playerName", playerName);
    v.Field("ships", ships);
    v.Field("timeDone", timeDone);
  }
  friend bool operator==(const ArenaData&, const ArenaData&) = default;
};

}  // namespace Tarsk
