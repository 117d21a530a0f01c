#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/arena_data.hpp"
#include "data/economy_item.hpp"
#include "data/ship_collectible_data.hpp"
#include "data/upgrade_item.hpp"

namespace Tarsk {

// The player's whole progress: the one record that is saved.
// Fields keep their declaration order: it is the order of the saved text.
struct PlayerSecret {
  std::optional<std::string> lastVersion;
  bool isNoAds = false;
  EconomyItem gold;
  int levelGame = 0;
  int levelOffset = 0;
  int currentStreak = 0;
  std::vector<int> countLevelTime;
  UpgradeItem upgradeAttack;
  UpgradeItem upgradeHP;
  UpgradeItem buyCard;
  UpgradeItem sideCannon;
  bool isRated = false;
  std::optional<std::vector<int>> levelShowRate;
  int shipLevel = 0;
  std::optional<ArenaData> arenaData;
  bool sound = true;
  bool virbrate = false;
  std::optional<std::string> userIDFA;
  int currentShipId = 0;
  int numberCardShipBuy = 0;
  std::optional<std::map<int, ShipCollectibleData>> shipCollectibleDictionary;

  void CheckInitData();
  void CheckInitArena();
  void ResetArena();
  void ResetShipArena();
  // Both stop at the highest level a stored record may hold, so a save always reads back.
  void SetNextLevel() { SetSkipLevel(1); }
  void SetSkipLevel(int levelSkip);
  void CountPlayLevel();
  int GetCountPlayLevel(int level) const;
  int GetAllUpgradeCount() const;
  ShipCollectibleData& ShipDataFromId(int shipId);
  ShipCollectibleData& CurrentShipData() { return ShipDataFromId(currentShipId); }
  const ShipCollectiblesEntity::Param& CurrentShipParam() { return CurrentShipData().CurrentShipParam(); }
  std::int64_t CurrentShipCollectionAttack() { return CurrentShipData().CurrentShipAttack(); }
  std::int64_t CurrentShipCollectionHp() { return CurrentShipData().CurrentShipHp(); }
  int CurrentShipAttack();
  int CurrentShipHp();
  int CurrentShipSideCannon();
  ArenaShipData* GetCurArenaData();
  void SetWinArena();
  void SetSound() { sound = !sound; }
  void SetVirbrate() { virbrate = !virbrate; }

  bool IsBossLevel() const;
  // Offers the rating prompt at most once each at levels 30, 60 and 90: a true answer
  // records the level as offered.
  bool CheckShowRating();

  template <class V>
  void Visit(V& v) {
    v.Field("lastVersion", lastVersion);
    v.Field("isNoAds", isNoAds);
    v.Field("gold", gold);
    v.Field("levelGame", levelGame);
    v.Field("levelOffset", levelOffset);
    v.Field("currentStreak", currentStreak);
    v.Field("countLevelTime", countLevelTime);
    v.Field("upgradeAttack", upgradeAttack);
    v.Field("upgradeHP", upgradeHP);
    v.Field("buyCard", buyCard);
    v.Field("sideCannon", sideCannon);
    v.Field("isRated", isRated);
    v.Field("levelShowRate", levelShowRate);
    v.Field("shipLevel", shipLevel);
    v.Field("arenaData", arenaData);
    v.Field("sound", sound);
    v.Field("virbrate", virbrate);
    v.Field("userIDFA", userIDFA);
    v.Field("currentShipId", currentShipId);
    v.Field("numberCardShipBuy", numberCardShipBuy);
    v.Field("shipCollectibleDictionary", shipCollectibleDictionary);
    v.Property("CheckShowRating", [this] { return CheckShowRating(); });
    v.Property("IsBossLevel", [this] { return IsBossLevel(); });
  }
  friend bool operator==(const PlayerSecret&, const PlayerSecret&) = default;
};

}  // namespace Tarsk
