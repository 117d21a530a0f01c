#pragma once

namespace Tarsk {

struct PlayerSecret;

// The simple ship-progress rule: level L needs 1 + 2 + ... + (L - 1) upgrades in total.
struct SimpleProgressConfig {
  static int GetLevelShip(int countUpgrade);
  static int GetTotalRequireToLevel(int level);
  static int GetRequireOnLevel(int level) { return level; }
  static int GetCurrentUpgradeOnLevel(int level, int countUpgrade);
  // With the player's ship level and total upgrade count.
  static int GetCurrentUpgradeOnLevel(const PlayerSecret& playerData);

  template <class V>
  void Visit(V&) {}
  friend bool operator==(const SimpleProgressConfig&, const SimpleProgressConfig&) = default;
};

}  // namespace Tarsk
