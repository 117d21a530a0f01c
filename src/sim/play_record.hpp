#pragma once

// One play of a level in the simulation (a level tried once, won or lost), as a designer reads
// it row by row: what the player met, what it did, what it came away with.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skarrow::sim {

struct PlayRecord {
  int play = 0;     // 1 for the run's first play
  int level = 0;    // the player's level
  int attempt = 0;  // 1 for the first try at this level in the run
  bool won = false;
  bool boss = false;
  int enemies = 0;
  int enemyLevel = 0;   // the level the enemies' strength is read at: level plus the offset
  int enemyHp = 0;      // all enemies together, at the start
  int enemyDamage = 0;  // all enemies together
  int allyAttack = 0;
  int allyHp = 0;
  double goldBefore = 0.0;
  double goldAfter = 0.0;
  double goldFromLevel = 0.0;  // what the game-over screen paid
  bool tripled = false;        // the tripling advertisement taken
  int adsShown = 0;
  int shots = 0;  // the ally's volleys
  int damageDealt = 0;
  int damageTaken = 0;
  bool bossRevived = false;
  double gameSeconds = 0.0;  // from the level's start to the next one's
  int cheapestUpgrade = 0;   // the cheaper of the attack and health upgrades, at the start

  std::string ToJson() const;
  static std::string CsvHeader();
  std::string ToCsv() const;
  // Reads a row written by ToJson; none when the line is not one.
  static std::optional<PlayRecord> FromJson(const std::string& line);
};

// Writes the rows of a run to a file: CSV for a name ending in ".csv", JSON lines for ".jsonl".
class PlayLog {
 public:
  // The text says what is wrong with the name or why the file cannot be written.
  static std::optional<std::string> CheckName(const std::string& path);
  explicit PlayLog(const std::string& path);
  ~PlayLog();
  PlayLog(const PlayLog&) = delete;
  PlayLog& operator=(const PlayLog&) = delete;

  bool ok() const { return m_File != nullptr; }
  void Write(const PlayRecord& row);

 private:
  std::FILE* m_File = nullptr;
  bool m_Csv = false;
};

std::vector<PlayRecord> ReadPlayRecords(const std::string& jsonLinesPath);

}  // namespace skarrow::sim
