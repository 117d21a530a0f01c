/*
 * Folds the play rows of many games into per-band and per-level statistics, then prints them as
 * text, JSON or a two-table comparison. From works in three passes: rows are grouped into tries
 * per game and level, those are summed into bands and level averages, and the band sums are
 * divided into means and shares. The printers only read the finished table, where shares are
 * fractions from 0 to 1.
 */
#include "sim/band_table.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

namespace skarrow::sim {

namespace {

// What one game did at one level.
struct LevelTries {
  // Summed over the game's plays of the level, as gold and ads are; wonFirst and cheapestUpgrade
  // come from the first play alone.
  int tries = 0;
  bool wonFirst = false;
  bool boss = false;
  double gold = 0.0;
  int ads = 0;
  int cheapestUpgrade = 0;
};

// An empty denominator gives 0 instead of NaN, so a band without bosses still prints and
// serialises as plain numbers.
double Ratio(double a, double b) { return b > 0.0 ? a / b : 0.0; }

// Output beyond 511 characters is cut off. The arguments must match the format exactly, since they
// go straight to snprintf.
std::string Line(const char* format, auto... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

}  // namespace

// bandSize must be positive, because levels are divided by it, and levels count from 1. The rows
// of each game must be in play order: the first row seen for a level is taken as its first try.
BandTable BandTable::From(const std::vector<std::vector<PlayRecord>>& games, int bandSize) {
  BandTable table;
  table.games = static_cast<int>(games.size());
  std::map<int, std::vector<LevelTries>> byLevel;
  std::map<int, std::pair<int, int>> playsByBand;  // band index: plays, won plays
  double goldAll = 0.0, goldWon = 0.0;
  std::map<int, std::vector<int>> clearedAt;  // level: the play that first won it, per game
  for (const auto& rows : games) {
    std::map<int, LevelTries> mine;
    std::map<int, int> firstWin;
    // emplace leaves an existing entry alone, so the earliest win stays: if level 10 is won at
    // play 14 and again at play 20, 14 is kept.
    for (const PlayRecord& r : rows)
      if (r.won) firstWin.emplace(r.level, r.play);
    for (const auto& [level, play] : firstWin) clearedAt[level].push_back(play);
    for (const PlayRecord& r : rows) {
      LevelTries& l = mine[r.level];
      // A count of zero marks the level's first play in this game; the test must come before the
      // increment below.
      if (l.tries == 0) {
        l.wonFirst = r.won;
        l.cheapestUpgrade = r.cheapestUpgrade;
      }
      ++l.tries;
      l.boss = l.boss || r.boss;
      l.gold += r.goldFromLevel;
      l.ads += r.adsShown;
      // Subtracting 1 puts a band's last level in the right band: with a size of 10, level 10
      // gives 9 / 10 = 0 and level 11 gives 10 / 10 = 1.
      auto& band = playsByBand[(r.level - 1) / bandSize];
      ++band.first;
      band.second += r.won ? 1 : 0;
      goldAll += r.goldFromLevel;
      if (r.won) goldWon += r.goldFromLevel;
      ++table.plays;
    }
    for (auto& [level, tries] : mine) byLevel[level].push_back(tries);
  }
  table.goldFromWonShare = Ratio(goldWon, goldAll);

  std::map<int, Band> bands;
  for (const auto& [level, list] : byLevel) {
    const int index = (level - 1) / bandSize;
    Band& b = bands[index];
    // The reverse of the index: index 1 with a size of 10 covers levels 11 to 20, even if no game
    // got as far as 20.
    b.firstLevel = index * bandSize + 1;
    b.lastLevel = index * bandSize + bandSize;
    double tries = 0.0, gold = 0.0, upgrade = 0.0;
    for (const LevelTries& l : list) {
      // Counts game and level pairs: two games that both reached level 7 add 2. Until the last
      // loop, the mean and share fields of the band hold plain sums.
      ++b.levels;
      b.meanTries += l.tries;
      b.maxTries = std::max(b.maxTries, l.tries);
      b.firstTryWins += l.wonFirst ? 1 : 0;
      b.goldPerLevel += l.gold;
      b.cheapestUpgrade += l.cheapestUpgrade;
      b.adsPerLevel += l.ads;
      // Any boss row makes the whole level a boss level for that game, so each pair falls on
      // exactly one side and normalLevels + bossLevels equals levels.
      if (!l.boss) {
        ++b.normalLevels;
        b.normalFirstTryWins += l.wonFirst ? 1 : 0;
      }
      if (l.boss) {
        ++b.bossLevels;
        b.meanBossTries += l.tries;
        b.maxBossTries = std::max(b.maxBossTries, l.tries);
        b.bossFirstTryWins += l.wonFirst ? 1 : 0;
      }
      tries += l.tries;
      gold += l.gold;
      upgrade += l.cheapestUpgrade;
    }
    const size_t at = static_cast<size_t>(level - 1);
    // The three vectors grow together and share one index. A level that no game played, below one
    // that was played, stays at 0.
    if (table.triesByLevel.size() <= at) {
      table.triesByLevel.resize(at + 1, 0.0);
      table.goldByLevel.resize(at + 1, 0.0);
      table.upgradeByLevel.resize(at + 1, 0.0);
    }
    // Divides by the games that reached this level, not by all games.
    const double n = static_cast<double>(list.size());
    table.triesByLevel[at] = tries / n;
    table.goldByLevel[at] = gold / n;
    table.upgradeByLevel[at] = upgrade / n;
  }
  // Each sum gets its own denominator: winRate uses plays, the boss figures use bossLevels, the
  // normal share uses normalLevels and the rest use levels. The maxima are final already.
  for (auto& [index, b] : bands) {
    const auto& [plays, won] = playsByBand[index];
    b.plays = plays;
    b.winRate = Ratio(won, plays);
    b.meanTries = Ratio(b.meanTries, b.levels);
    b.firstTryWins = Ratio(b.firstTryWins, b.levels);
    b.normalFirstTryWins = Ratio(b.normalFirstTryWins, b.normalLevels);
    b.goldPerLevel = Ratio(b.goldPerLevel, b.levels);
    b.cheapestUpgrade = Ratio(b.cheapestUpgrade, b.levels);
    b.adsPerLevel = Ratio(b.adsPerLevel, b.levels);
    b.meanBossTries = Ratio(b.meanBossTries, b.bossLevels);
    b.bossFirstTryWins = Ratio(b.bossFirstTryWins, b.bossLevels);
    // A band counts as cleared by winning its last level. First wins at plays 14 and 18 give 2
    // games, a mean of 16 and a maximum of 18; with no such win the three fields stay 0.
    if (auto it = clearedAt.find(b.lastLevel); it != clearedAt.end()) {
      b.gamesCleared = static_cast<int>(it->second.size());
      for (int play : it->second) {
        b.meanPlaysToClear += play;
        b.maxPlaysToClear = std::max(b.maxPlaysToClear, play);
      }
      b.meanPlaysToClear = Ratio(b.meanPlaysToClear, b.gamesCleared);
    }
    // The map is walked by index, so bands come out in ascending order, and a band nobody reached
    // has no entry.
    table.bands.push_back(b);
  }
  return table;
}

// Returns 0 for a level outside the table. The level >= 1 test guards the index, since level 0
// would wrap to a huge unsigned value.
double BandTable::meanTriesForLevel(int level) const {
  const size_t at = static_cast<size_t>(level - 1);
  return level >= 1 && at < triesByLevel.size() ? triesByLevel[at] : 0.0;
}

std::string BandTable::ToText(const std::string& title) const {
  std::string out = title + Line(": %d games, %d plays; gold from won plays %.0f%%\n", games, plays,
                                 goldFromWonShare * 100.0);
  out +=
      "levels    reached  win/play  1st try  normal 1st  tries(mean/max)  boss 1st  boss tries(mean/max)  "
      "gold/level  "
      "upgrade  ads/level  cleared by (games, plays mean/max)\n";
  for (const Band& b : bands) {
    out += Line("%4d-%-4d %7d  %7.0f%%  %6.0f%%  %9.0f%%  %8.2f / %-4d  ", b.firstLevel, b.lastLevel,
                b.levels, b.winRate * 100.0, b.firstTryWins * 100.0, b.normalFirstTryWins * 100.0,
                b.meanTries, b.maxTries);
    // The dashes fill the same widths, 8 and 18 characters, as the boss figures they replace,
    // which keeps the later columns in line.
    if (b.bossLevels > 0)
      out += Line("%7.0f%%  %11.2f / %-4d  ", b.bossFirstTryWins * 100.0, b.meanBossTries, b.maxBossTries);
    else
      out += Line("%8s  %18s  ", "-", "-");
    out += Line("%10.0f  %7.0f  %9.2f  %5d, %7.1f / %d\n", b.goldPerLevel, b.cheapestUpgrade, b.adsPerLevel,
                b.gamesCleared, b.meanPlaysToClear, b.maxPlaysToClear);
  }
  return out;
}

// The ordered type keeps keys in the order they are inserted. The HTML report parses this text and
// its script reads the band keys by name, so renaming one here breaks the charts.
std::string BandTable::ToJson() const {
  nlohmann::ordered_json j;
  j["games"] = games;
  j["plays"] = plays;
  j["gold_from_won_share"] = goldFromWonShare;
  j["tries_by_level"] = triesByLevel;
  j["bands"] = nlohmann::ordered_json::array();
  for (const Band& b : bands) {
    nlohmann::ordered_json o;
    o["first_level"] = b.firstLevel;
    o["last_level"] = b.lastLevel;
    o["levels"] = b.levels;
    o["plays"] = b.plays;
    o["win_rate"] = b.winRate;
    o["first_try_wins"] = b.firstTryWins;
    o["normal_levels"] = b.normalLevels;
    o["normal_first_try_wins"] = b.normalFirstTryWins;
    o["mean_tries"] = b.meanTries;
    o["max_tries"] = b.maxTries;
    o["boss_levels"] = b.bossLevels;
    o["boss_first_try_wins"] = b.bossFirstTryWins;
    o["mean_boss_tries"] = b.meanBossTries;
    o["max_boss_tries"] = b.maxBossTries;
    o["gold_per_level"] = b.goldPerLevel;
    o["cheapest_upgrade"] = b.cheapestUpgrade;
    o["ads_per_level"] = b.adsPerLevel;
    o["games_cleared"] = b.gamesCleared;
    o["mean_plays_to_clear"] = b.meanPlaysToClear;
    o["max_plays_to_clear"] = b.maxPlaysToClear;
    j["bands"].push_back(o);
  }
  return j.dump();
}

// Bands are paired by position and not by level, so both tables should use the same band size and
// begin at the same band.
std::string BandTable::SideBySide(const BandTable& a, const std::string& titleA, const BandTable& b,
                                  const std::string& titleB) {
  std::string out = Line("%-11s | %-45s | %-45s\n", "", titleA.c_str(), titleB.c_str());
  out += Line("%-11s | %-45s | %-45s\n", "levels", "win/play 1st-try tries boss-tries gold/lvl ads",
              "win/play 1st-try tries boss-tries gold/lvl ads");
  const size_t n = std::max(a.bands.size(), b.bands.size());
  auto cell = [](const BandTable& t, size_t i) {
    if (i >= t.bands.size()) return std::string("-");
    const Band& x = t.bands[i];
    // The inner Line returns a temporary string that lives until the whole expression ends, so its
    // c_str() is still valid while the outer Line formats it.
    return Line("%7.0f%% %6.0f%% %5.2f %10s %8.0f %4.2f", x.winRate * 100.0, x.firstTryWins * 100.0,
                x.meanTries, x.bossLevels ? Line("%.2f", x.meanBossTries).c_str() : "-", x.goldPerLevel,
                x.adsPerLevel);
  };
  for (size_t i = 0; i < n; ++i) {
    // The longer table supplies the label once the other has run out; the missing side shows a
    // dash.
    const Band& any = i < a.bands.size() ? a.bands[i] : b.bands[i];
    out += Line("%4d-%-6d | %-45s | %-45s\n", any.firstLevel, any.lastLevel, cell(a, i).c_str(),
                cell(b, i).c_str());
  }
  out += Line("%-11s | gold from won plays %3.0f%%%25s | gold from won plays %3.0f%%\n", "",
              a.goldFromWonShare * 100.0, "", b.goldFromWonShare * 100.0);
  return out;
}

}  // namespace skarrow::sim
