/*
 * Keeps the player record usable and answers questions about it. CheckInitData repairs a new or
 * partial record, and CheckInitArena adds arena data on first need. The counters and level changes
 * stay within PlayerRecordLimits. Several answers also depend on the Game in Pool, which selects
 * between upgrade tracks and collected ships.
 */
#include "data/player_secret.hpp"

#include <algorithm>
#include <string>

#include "data/game.hpp"
#include "data/player_record_limits.hpp"
#include "framework/pool.hpp"
#include "platform/core/random.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {

void PlayerSecret::CheckInitData() {
  levelGame = std::max(1, levelGame);
  gold.CheckInit(0.0f);
  if (!levelShowRate) levelShowRate.emplace();
  // Has to come before the map check, which uses this id as its key. An empty record ends up with
  // ship 1 at level 1.
  if (currentShipId <= 0) currentShipId = 1;
  if (!shipCollectibleDictionary || !shipCollectibleDictionary->count(currentShipId)) {
    // A map without the ship in use is discarded whole, as the game has always done.
    std::map<int, ShipCollectibleData> fresh;
    ShipCollectibleData first;
    first.id = currentShipId;
    first.level = 1;
    first.progressCount = 0;
    fresh.emplace(currentShipId, first);
    shipCollectibleDictionary = std::move(fresh);
  }
}

void PlayerSecret::CheckInitArena() {
  if (arenaData) return;
  arenaData.emplace();
  arenaData->playerName = "Player" + std::to_string(engine::Random::Range(10000, 100000));
  // Must follow the emplace, since ResetArena does nothing without arenaData.
  ResetArena();
}

void PlayerSecret::ResetArena() {
  if (arenaData) arenaData->ResetArena(*this);
}

void PlayerSecret::ResetShipArena() {
  if (arenaData) arenaData->SetNewShips(*this);
}

void PlayerSecret::SetSkipLevel(int levelSkip) {
  // Added in 64 bits so the sum cannot overflow before the clamp: level 999,999 plus 5 gives
  // 1,000,000.
  const long long next = static_cast<long long>(levelGame) + levelSkip;
  levelGame = static_cast<int>(std::clamp<long long>(next, 0, PlayerRecordLimits::kMaxLevel));
}

void PlayerSecret::CountPlayLevel() {
  // The list is indexed by level: a level beyond the bounds must not size it.
  if (levelGame < 0 || levelGame > PlayerRecordLimits::kMaxLevel) return;
  // Grows only when needed, with zeros for the levels in between: a list of 5 at level 12 becomes
  // 13 long.
  if (static_cast<int>(countLevelTime.size()) <= levelGame)
    countLevelTime.resize(static_cast<size_t>(levelGame) + 1, 0);
  int& count = countLevelTime[static_cast<size_t>(levelGame)];
  if (count < PlayerRecordLimits::kMaxCount) count += 1;
  if (Pool::Get<Game>()->isDebugShowPlayCount) {
    std::string text = "{";
    // Starts at 1 because index 0 is not a playable level; GetCountPlayLevel also answers 0 for
    // it.
    for (size_t i = 1; i < countLevelTime.size(); ++i) {
      if (i > 1) text += ",";
      text += "\"" + std::to_string(i) + "\":" + std::to_string(countLevelTime[i]);
    }
    text += "}";
    engine::Log::Info("PLAY LEVEL COUNT: " + text);
  }
}

int PlayerSecret::GetCountPlayLevel(int level) const {
  if (level <= 0 || level >= static_cast<int>(countLevelTime.size())) return 0;
  return countLevelTime[static_cast<size_t>(level)];
}

// Sums attack, HP and side cannon; buyCard is not part of the total.
int PlayerSecret::GetAllUpgradeCount() const {
  return upgradeAttack.CountUpgrade() + upgradeHP.CountUpgrade() + sideCannon.CountUpgrade();
}

// Asking for an unknown ship adds it to the record. The reference survives later insertions, as
// std::map does not move its entries, but not the replacement of the map in CheckInitData.
ShipCollectibleData& PlayerSecret::ShipDataFromId(int shipId) {
  if (!shipCollectibleDictionary) shipCollectibleDictionary.emplace();
  auto it = shipCollectibleDictionary->find(shipId);
  if (it == shipCollectibleDictionary->end()) {
    ShipCollectibleData data;
    data.id = shipId;
    it = shipCollectibleDictionary->emplace(shipId, data).first;
  }
  return it->second;
}

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
static int NarrowToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

int PlayerSecret::CurrentShipAttack() {
  if (Pool::Get<Game>()->isHaveShipCollection) return NarrowToInt(CurrentShipCollectionAttack());
  return upgradeAttack.IntValue();
}

int PlayerSecret::CurrentShipHp() {
  if (Pool::Get<Game>()->isHaveShipCollection) return NarrowToInt(CurrentShipCollectionHp());
  return upgradeHP.IntValue();
}

int PlayerSecret::CurrentShipSideCannon() {
  if (Pool::Get<Game>()->isHaveShipCollection) return CurrentShipData().currentSideCannon;
  return sideCannon.IntValue();
}

ArenaShipData* PlayerSecret::GetCurArenaData() {
  const int index = Pool::Get<Game>()->arenaShipId;
  // Only meaningful inside the arena; anything else reads as no opponent rather than a crash.
  if (!arenaData || index < 0 || index >= static_cast<int>(arenaData->ships.size())) return nullptr;
  return &arenaData->ships[static_cast<size_t>(index)];
}

void PlayerSecret::SetWinArena() {
  if (!arenaData) return;
  arenaData->winCount += 1;
  // The win is counted above even when no opponent is selected; only the mark needs one.
  if (ArenaShipData* current = GetCurArenaData()) current->win = true;
}

// True at levels 5, 15, 25 and so on while bosses are switched on.
bool PlayerSecret::IsBossLevel() const { return levelGame % 10 == 5 && Pool::Get<Game>()->isHaveBoss; }

// Not a pure query: a true answer changes the record, so a second call at the same level gives
// false.
bool PlayerSecret::CheckShowRating() {
  if (isRated) return false;
  // A record that has not been set up yet (level 0) is never on a rating level.
  if (levelGame <= 0 || levelGame > 90 || levelGame % 30 != 0) return false;
  if (!levelShowRate) levelShowRate.emplace();
  if (std::find(levelShowRate->begin(), levelShowRate->end(), levelGame) != levelShowRate->end())
    return false;
  // A list this long did not come from the three prompts; growing it would make the save unreadable.
  if (levelShowRate->size() >= PlayerRecordLimits::kMaxRatingLevels) return false;
  levelShowRate->push_back(levelGame);
  return true;
}

}  // namespace Tarsk
