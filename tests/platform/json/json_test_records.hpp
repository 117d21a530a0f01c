/*
 * Sample records for the JSON tests: plain data with defaults, plus a templated Visit that hands
 * the members to a visitor under their names in the text. The reader and writer tests both go
 * through Visit, so the order of its calls is the order in the written text. Stored members go
 * through Field and computed ones through Property, which the writer evaluates and the reader
 * skips.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Records shaped like the game's saved data: every kind of member the JSON layer has to carry.
namespace json_test {

// Goes into the text as its number, Epic as 2, so renumbering changes the text.
enum class Rarity { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

struct Economy {
  float floatValue = 0.f;
  bool operator==(const Economy&) const = default;
  template <class V>
  void Visit(V& v) {
    v.Field("floatValue", floatValue);
  }
};

struct Upgrade {
  int level = 1;
  float price = 100.f;
  std::int64_t total = 0;
  int CountUpgrade() const { return level - 1; }
  bool operator==(const Upgrade&) const = default;
  template <class V>
  void Visit(V& v) {
    v.Field("level", level);
    v.Field("price", price);
    v.Field("total", total);
    v.Property("CountUpgrade", [&] { return CountUpgrade(); });
  }
};

// Tests fill this with braces, so the order of the members matters there as well as in Visit.
struct Ship {
  int id = 0;
  Rarity rarity = Rarity::Common;
  bool unlocked = false;
  std::string name;
  bool operator==(const Ship&) const = default;
  template <class V>
  void Visit(V& v) {
    v.Field("id", id);
    v.Field("rarity", rarity);
    v.Field("unlocked", unlocked);
    v.Field("name", name);
  }
};

// True for two nulls or for equal pointees. Comparing the pointers themselves would compare
// addresses and fail after a round trip.
template <class T>
bool SamePointee(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
  return (!a && !b) || (a && b && *a == *b);
}

struct Player {
  int gold = 50;
  std::int64_t bigGold = 0;
  double ratio = 0.5;
  bool sound = true;
  std::string name = "Captain";
  std::optional<std::string> nickname;
  Economy coins;
  std::shared_ptr<Upgrade> attack = std::make_shared<Upgrade>();
  std::optional<Upgrade> bonus;
  std::vector<int> levels;
  std::optional<std::vector<int>> maybeLevels;
  std::shared_ptr<std::vector<Ship>> fleet;
  std::map<int, Ship> ships;
  Rarity favourite = Rarity::Rare;
  std::chrono::system_clock::time_point lastPlayed{};

  int propertyReads = 0;  // not a member of the text: counts evaluations of CheckShowRating

  bool IsBossLevel() const { return gold % 10 == 5; }
  // Not const because it counts its own runs. Gold 30 is the lowest that gives true.
  bool CheckShowRating() {
    ++propertyReads;
    return gold >= 30;
  }

  // Leaves out propertyReads, which grows with each write and would make a written record differ
  // from its read copy.
  bool SameData(const Player& o) const {
    return gold == o.gold && bigGold == o.bigGold && ratio == o.ratio && sound == o.sound && name == o.name &&
           nickname == o.nickname && coins == o.coins && SamePointee(attack, o.attack) && bonus == o.bonus &&
           levels == o.levels && maybeLevels == o.maybeLevels && SamePointee(fleet, o.fleet) &&
           ships == o.ships && favourite == o.favourite && lastPlayed == o.lastPlayed;
  }

  template <class V>
  void Visit(V& v) {
    v.Field("gold", gold);
    v.Field("bigGold", bigGold);
    v.Field("ratio", ratio);
    v.Field("sound", sound);
    v.Field("name", name);
    v.Field("nickname", nickname);
    v.Field("coins", coins);
    v.Field("attack", attack);
    v.Field("bonus", bonus);
    v.Field("levels", levels);
    v.Field("maybeLevels", maybeLevels);
    v.Field("fleet", fleet);
    v.Field("ships", ships);
    v.Field("favourite", favourite);
    v.Field("lastPlayed", lastPlayed);
    v.Property("CheckShowRating", [&] { return CheckShowRating(); });
    v.Property("IsBossLevel", [&] { return IsBossLevel(); });
  }
};

}  // namespace json_test
