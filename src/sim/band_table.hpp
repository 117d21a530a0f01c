#pragma once

// A designer's view of many plays: the levels in bands of ten (1-10, 11-20, ...), with how
// often a play is won, how many tries a level takes (bosses apart), the gold a level brings
// against the price of the cheapest upgrade, and the advertisements a level shows.

#include <string>
#include <vector>

#include "sim/play_record.hpp"

namespace skarrow::sim {

struct Band {
  int firstLevel = 0;
  int lastLevel = 0;
  int levels = 0;  // levels reached in the band, summed over the games
  int plays = 0;
  double winRate = 0.0;       // won plays / plays
  double firstTryWins = 0.0;  // levels won at the first try / levels reached
  int normalLevels = 0;       // levels reached without a boss
  double normalFirstTryWins = 0.0;
  double meanTries = 0.0;  // plays per level reached (a level not cleared counts its tries so far)
  int maxTries = 0;
  int bossLevels = 0;
  double bossFirstTryWins = 0.0;
  double meanBossTries = 0.0;
  int maxBossTries = 0;
  double goldPerLevel = 0.0;     // all gold the band's plays brought, per level reached
  double cheapestUpgrade = 0.0;  // mean price of the cheaper upgrade at a level's first try
  double adsPerLevel = 0.0;
  int gamesCleared = 0;           // games that won the band's last level
  double meanPlaysToClear = 0.0;  // plays from the game's start to that win, over those games
  int maxPlaysToClear = 0;
};

struct BandTable {
  std::vector<Band> bands;
  int games = 0;
  int plays = 0;
  double goldFromWonShare = 0.0;  // gold of won plays / all gold
  double meanTriesForLevel(int level) const;

  // One game's rows each; every game's rows in play order.
  static BandTable From(const std::vector<std::vector<PlayRecord>>& games, int bandSize = 10);
  std::string ToText(const std::string& title) const;
  std::string ToJson() const;  // one object
  // Two tables band by band, `a` left and `b` right.
  static std::string SideBySide(const BandTable& a, const std::string& titleA, const BandTable& b,
                                const std::string& titleB);

  // Mean tries per level, by level (index 0 is level 1), for the charts.
  std::vector<double> triesByLevel;
  std::vector<double> goldByLevel;
  std::vector<double> upgradeByLevel;
};

}  // namespace skarrow::sim
