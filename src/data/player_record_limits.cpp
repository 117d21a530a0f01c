/*
 * Walks a player record field by field and reports the first value outside its limits. Check feeds
 * each field to a Checker, which keeps one error and ignores everything after it. List sizes are
 * tested before their entries are visited, so an oversized list is refused without being looped
 * over.
 */
#include "data/player_record_limits.hpp"

#include <fmt/format.h>

#include <cmath>

#include "data/player_secret.hpp"

namespace Tarsk {

namespace {

// Lets Check read as a flat list of rules: each method returns at once when an error is already
// set, so the callers need no test between calls.
class Checker {
 public:
  // Set at most once; later failures do not replace it.
  std::optional<std::string> error;

  // Both bounds are inclusive. The long long parameters take int fields and limits without
  // narrowing.
  void Int(std::string_view field, long long value, long long min, long long max) {
    if (error || (value >= min && value <= max)) return;
    error = fmt::format("{} is {}, outside {} to {}", field, value, min, max);
  }
  // Refuses NaN and both infinities; any finite value passes, negative ones included.
  void Finite(std::string_view field, float value) {
    if (error || std::isfinite(value)) return;
    error = fmt::format("{} is not a finite number", field);
  }
  void Size(std::string_view field, std::size_t size, std::size_t max) {
    if (error || size <= max) return;
    error = fmt::format("{} holds {} entries, more than {}", field, size, max);
  }
  // The length is in bytes, so text with multi-byte characters reaches the limit with fewer
  // characters.
  void Text(std::string_view field, const std::string& text) {
    if (error || text.size() <= PlayerRecordLimits::kMaxTextLength) return;
    error = fmt::format("{} is {} bytes long, more than {}", field, text.size(),
                        PlayerRecordLimits::kMaxTextLength);
  }
  // Names the parts by path, so a bad level in upgradeHP is reported as "upgradeHP.level".
  void Track(std::string_view field, const UpgradeItem& item) {
    constexpr int kLevel = PlayerRecordLimits::kMaxLevel;
    Int(fmt::format("{}.level", field), item.level, 0, kLevel);
    Int(fmt::format("{}.baseLevel", field), item.baseLevel, 0, kLevel);
    Finite(fmt::format("{}.floatValue", field), item.floatValue);
    Finite(fmt::format("{}.baseValue", field), item.baseValue);
    Finite(fmt::format("{}.valueAddPerLevel", field), item.valueAddPerLevel);
  }
};

}  // namespace

std::optional<std::string> PlayerRecordLimits::Check(const PlayerSecret& r) {
  Checker c;
  if (r.lastVersion) c.Text("lastVersion", *r.lastVersion);
  c.Finite("gold.floatValue", r.gold.floatValue);
  c.Int("levelGame", r.levelGame, 0, kMaxLevel);
  c.Int("levelOffset", r.levelOffset, -kMaxLevel, kMaxLevel);
  c.Int("currentStreak", r.currentStreak, 0, kMaxCount);
  // Indexed by level: one entry per level played, and index 0.
  c.Size("countLevelTime", r.countLevelTime.size(), static_cast<std::size_t>(kMaxLevel) + 1);
  // Testing c.error in the condition ends the loop at the first bad entry, which saves formatting
  // a name for each of up to 1,000,001 entries.
  for (std::size_t i = 0; i < r.countLevelTime.size() && !c.error; ++i)
    c.Int(fmt::format("countLevelTime[{}]", i), r.countLevelTime[i], 0, kMaxCount);
  c.Track("upgradeAttack", r.upgradeAttack);
  c.Track("upgradeHP", r.upgradeHP);
  c.Track("buyCard", r.buyCard);
  c.Track("sideCannon", r.sideCannon);
  // An absent optional is valid and skipped; only a present one has its contents checked.
  if (r.levelShowRate) {
    c.Size("levelShowRate", r.levelShowRate->size(), kMaxRatingLevels);
    for (std::size_t i = 0; i < r.levelShowRate->size() && !c.error; ++i)
      c.Int(fmt::format("levelShowRate[{}]", i), (*r.levelShowRate)[i], 0, kMaxLevel);
  }
  c.Int("shipLevel", r.shipLevel, 0, kMaxLevel);
  if (r.arenaData) {
    const ArenaData& a = *r.arenaData;
    c.Int("arenaData.winCount", a.winCount, 0, kMaxCount);
    c.Text("arenaData.playerName", a.playerName);
    c.Size("arenaData.ships", a.ships.size(), kMaxArenaShips);
    for (std::size_t i = 0; i < a.ships.size() && !c.error; ++i) {
      const ArenaShipData& s = a.ships[i];
      const std::string at = fmt::format("arenaData.ships[{}]", i);
      c.Text(at + ".name", s.name);
      c.Text(at + ".countryCode", s.countryCode);
      // The cast gives Int a plain number to compare, and 0, 1 and 2 are accepted.
      c.Int(at + ".powerLevel", static_cast<int>(s.powerLevel), 0, 2);
      c.Int(at + ".level", s.level, 0, kMaxLevel);
    }
  }
  if (r.userIDFA) c.Text("userIDFA", *r.userIDFA);
  c.Int("currentShipId", r.currentShipId, 0, kMaxLevel);
  c.Int("numberCardShipBuy", r.numberCardShipBuy, 0, kMaxLevel);
  if (r.shipCollectibleDictionary) {
    c.Size("shipCollectibleDictionary", r.shipCollectibleDictionary->size(), kMaxShips);
    for (const auto& [id, ship] : *r.shipCollectibleDictionary) {
      if (c.error) break;
      const std::string at = fmt::format("shipCollectibleDictionary[{}]", id);
      // The map key is checked as well as the id inside the entry, because the two are stored
      // separately.
      c.Int(at, id, 0, kMaxLevel);
      c.Int(at + ".id", ship.id, 0, kMaxLevel);
      c.Int(at + ".level", ship.level, 0, kMaxLevel);
      c.Int(at + ".progressCount", ship.progressCount, 0, kMaxCount);
      c.Int(at + ".currentSideCannon", ship.currentSideCannon, 0, kMaxLevel);
    }
  }
  return c.error;
}

}  // namespace Tarsk
