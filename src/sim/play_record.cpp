/*
 * Converts plays to JSON lines or CSV and reads the JSON form back. ToObject is the single list of
 * columns from which the JSON line, the CSV header and the CSV row are made, so these agree in
 * names and order. FromJson repeats the keys by hand: a new field has to be added in both places,
 * and older logs without it are then rejected row by row.
 */
#include "sim/play_record.hpp"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace skarrow::sim {

namespace {

// Rounds to two decimals: 12.346 becomes 1234.6, then 1235, then 12.35. Gold read back from a log
// therefore carries the rounded value.
double Cents(double v) { return std::round(v * 100.0) / 100.0; }

// The size test must come first, as the subtraction would wrap for a string shorter than the
// ending.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The order of these assignments is the column order of the CSV; a plain nlohmann::json would sort
// the keys by name instead.
nlohmann::ordered_json ToObject(const PlayRecord& r) {
  nlohmann::ordered_json j;
  j["play"] = r.play;
  j["level"] = r.level;
  j["attempt"] = r.attempt;
  j["won"] = r.won;
  j["boss"] = r.boss;
  j["enemies"] = r.enemies;
  j["enemy_level"] = r.enemyLevel;
  j["enemy_hp"] = r.enemyHp;
  j["enemy_damage"] = r.enemyDamage;
  j["ally_attack"] = r.allyAttack;
  j["ally_hp"] = r.allyHp;
  j["gold_before"] = Cents(r.goldBefore);
  j["gold_after"] = Cents(r.goldAfter);
  j["gold_from_level"] = Cents(r.goldFromLevel);
  j["tripled"] = r.tripled;
  j["ads_shown"] = r.adsShown;
  j["shots"] = r.shots;
  j["damage_dealt"] = r.damageDealt;
  j["damage_taken"] = r.damageTaken;
  j["boss_revived"] = r.bossRevived;
  j["game_seconds"] = std::round(r.gameSeconds * 10.0) / 10.0;
  j["cheapest_upgrade"] = r.cheapestUpgrade;
  return j;
}

}  // namespace

std::string PlayRecord::ToJson() const { return ToObject(*this).dump(); }

// A default record is enough here, since only its keys are used.
std::string PlayRecord::CsvHeader() {
  std::string header;
  const nlohmann::ordered_json columns = ToObject(PlayRecord{});
  for (const auto& item : columns.items()) header += (header.empty() ? "" : ",") + item.key();
  return header;
}

std::string PlayRecord::ToCsv() const {
  std::string line;
  const nlohmann::ordered_json values = ToObject(*this);
  for (const auto& item : values.items()) {
    if (!line.empty()) line += ',';
    const auto& v = item.value();
    // Booleans become 1 or 0; other values are written as their JSON text.
    line += v.is_boolean() ? (v.get<bool>() ? "1" : "0") : v.dump();
  }
  return line;
}

std::optional<PlayRecord> PlayRecord::FromJson(const std::string& line) {
  // The false turns off parse exceptions: malformed text yields a discarded value, which the
  // is_object test then refuses.
  const auto j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object() || !j.contains("play")) return std::nullopt;
  PlayRecord r;
  // at() throws on a missing key and the conversion throws on an unsuitable type; either way the
  // whole row is dropped, so no half-filled record gets out.
  try {
    r.play = j.at("play");
    r.level = j.at("level");
    r.attempt = j.at("attempt");
    r.won = j.at("won");
    r.boss = j.at("boss");
    r.enemies = j.at("enemies");
    r.enemyLevel = j.at("enemy_level");
    r.enemyHp = j.at("enemy_hp");
    r.enemyDamage = j.at("enemy_damage");
    r.allyAttack = j.at("ally_attack");
    r.allyHp = j.at("ally_hp");
    r.goldBefore = j.at("gold_before");
    r.goldAfter = j.at("gold_after");
    r.goldFromLevel = j.at("gold_from_level");
    r.tripled = j.at("tripled");
    r.adsShown = j.at("ads_shown");
    r.shots = j.at("shots");
    r.damageDealt = j.at("damage_dealt");
    r.damageTaken = j.at("damage_taken");
    r.bossRevived = j.at("boss_revived");
    r.gameSeconds = j.at("game_seconds");
    r.cheapestUpgrade = j.at("cheapest_upgrade");
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  return r;
}

// Returns the message for a bad name, or nullopt. It belongs before constructing a PlayLog, which
// takes every name not ending in .csv as JSON lines.
std::optional<std::string> PlayLog::CheckName(const std::string& path) {
  if (!EndsWith(path, ".csv") && !EndsWith(path, ".jsonl"))
    return "--per-level " + path + ": the name must end in .csv or .jsonl";
  return std::nullopt;
}

// Mode "w" empties an existing file. If opening fails, m_File stays null and Write quietly does
// nothing.
PlayLog::PlayLog(const std::string& path) : m_Csv(EndsWith(path, ".csv")) {
  m_File = std::fopen(path.c_str(), "w");
  if (m_File && m_Csv) std::fprintf(m_File, "%s\n", PlayRecord::CsvHeader().c_str());
}

PlayLog::~PlayLog() {
  if (m_File) std::fclose(m_File);
}

void PlayLog::Write(const PlayRecord& row) {
  if (!m_File) return;
  std::fprintf(m_File, "%s\n", (m_Csv ? row.ToCsv() : row.ToJson()).c_str());
  std::fflush(m_File);  // a run stopped half-way keeps the plays so far
}

// Lines that FromJson refuses are skipped without notice, and a file that cannot be opened gives
// an empty list, so the result may be shorter than the file.
std::vector<PlayRecord> ReadPlayRecords(const std::string& jsonLinesPath) {
  std::vector<PlayRecord> rows;
  std::ifstream in(jsonLinesPath);
  std::string line;
  while (std::getline(in, line))
    if (auto row = PlayRecord::FromJson(line)) rows.push_back(*row);
  return rows;
}

}  // namespace skarrow::sim
