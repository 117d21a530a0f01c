/*
 * Runs the LinqHelper queries against one small list of records: filtering, copying, projecting,
 * folding, searching, finding extremes and sorting in place. Queries that produce a list or a
 * dictionary write into a container owned by the caller, and the tests pass in stale content to
 * show that it is replaced. kFleet is const and shared between tests, so a test that changes
 * entries first makes a copy. Two of its records have the same power of -1, which the repeated-key
 * and first-match checks depend on.
 */
#include "framework/utils/linq_helper.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/log/log.hpp"

namespace Tarsk::Linq {
namespace {

struct Ship {
  int id;
  float power;
  std::string name;
  // Compares id, power and name, which lets whole vectors of ships be checked with EXPECT_EQ.
  bool operator==(const Ship&) const = default;
};

const std::vector<Ship> kFleet = {{1, 3.f, "Gull"}, {2, -1.f, "Tern"}, {3, 7.5f, "Skua"}, {4, -1.f, "Auk"}};

TEST(LinqHelper, ListProducingQueriesClearAndReuseTheResultsList) {
  // Four old entries guarantee room for four, the size of kFleet, so neither the two filtered
  // ships nor the full copy below has to grow the vector.
  std::vector<Ship> results = {{9, 9.f, "old"}, {8, 8.f, "old"}, {7, 7.f, "old"}, {6, 6.f, "old"}};
  const Ship* storage = results.data();

  auto& strong = LinqHelper::Where(kFleet, results, [](const Ship& s) { return s.power > 0; });
  EXPECT_EQ(&strong, &results);
  EXPECT_EQ(results, (std::vector<Ship>{kFleet[0], kFleet[2]}));
  EXPECT_EQ(results.data(), storage);  // no new storage while the old one is big enough

  LinqHelper::ToList(kFleet, results);
  EXPECT_EQ(results, kFleet);
  EXPECT_EQ(results.data(), storage);
  // Source and target are one object here, so clearing the target before reading the source would
  // lose every entry.
  LinqHelper::ToList(results, results);  // the same list: stays as it is
  EXPECT_EQ(results, kFleet);

  std::vector<std::string> names = {"stale"};
  LinqHelper::Select(kFleet, names, [](const Ship& s) { return s.name; });
  EXPECT_EQ(names, (std::vector<std::string>{"Gull", "Tern", "Skua", "Auk"}));
  LinqHelper::Where(kFleet, results, [](const Ship&) { return false; });
  EXPECT_TRUE(results.empty());
}

TEST(LinqHelper, ToDictionaryReplacesTheContentAndKeepsTheFirstOfARepeatedKey) {
  std::map<int, Ship> byId = {{100, {100, 0.f, "stale"}}};
  LinqHelper::ToDictionary(kFleet, byId, [](const Ship& s) { return s.id; });
  EXPECT_EQ(byId.size(), 4u);
  EXPECT_EQ(byId.count(100), 0u);
  EXPECT_EQ(byId.at(3).name, "Skua");

  engine::Log::SetConsoleEcho(false);
  engine::Log::ClearRecent();
  std::unordered_map<float, Ship> byPower;
  // The keys arrive as 3, -1, 7.5, -1. The fourth ship repeats the second one's key, so Tern
  // stays, Auk is dropped with a logged message, and three entries remain.
  LinqHelper::ToDictionary(kFleet, byPower, [](const Ship& s) { return s.power; });
  EXPECT_EQ(byPower.size(), 3u);
  EXPECT_EQ(byPower.at(-1.f).name, "Tern");
  EXPECT_TRUE(engine::Log::RecentContains("the same key was given twice"));
}

TEST(LinqHelper, AggregatesAndPredicates) {
  const std::vector<Ship> none;
  // The fold starts from ">" and appends initials in list order, so the text also proves the order
  // of the visits.
  EXPECT_EQ(LinqHelper::Aggregate(kFleet, std::string(">"),
                                  [](std::string acc, const Ship& s) { return acc + s.name.substr(0, 1); }),
            ">GTSA");
  EXPECT_EQ(LinqHelper::Aggregate(none, 5, [](int acc, const Ship&) { return acc + 1; }), 5);
  // Both predicates return the opposite of the expected result, so the answers can only come from
  // the list being empty.
  EXPECT_TRUE(LinqHelper::All(none, [](const Ship&) { return false; }));
  EXPECT_FALSE(LinqHelper::Any(none, [](const Ship&) { return true; }));
  EXPECT_TRUE(LinqHelper::All(kFleet, [](const Ship& s) { return s.id > 0; }));
  EXPECT_FALSE(LinqHelper::All(kFleet, [](const Ship& s) { return s.power > 0; }));
  EXPECT_TRUE(LinqHelper::Any(kFleet, [](const Ship& s) { return s.name == "Auk"; }));
  // 3 - 1 + 7.5 - 1 = 8.5.
  EXPECT_FLOAT_EQ(LinqHelper::Sum(kFleet, [](const Ship& s) { return s.power; }), 8.5f);
  EXPECT_EQ(LinqHelper::Sum(none, [](const Ship& s) { return s.power; }), 0.f);

  int visited = 0;
  LinqHelper::Foreach(kFleet, [&](const Ship& s) { visited += s.id; });
  EXPECT_EQ(visited, 10);
  std::vector<Ship> fleet = kFleet;
  // The callback takes a mutable reference, and the zero sum afterwards shows that the writes
  // reached the list and not copies.
  LinqHelper::Foreach(fleet, [](Ship& s) { s.power = 0.f; });
  EXPECT_EQ(LinqHelper::Sum(fleet, [](const Ship& s) { return s.power; }), 0.f);
}

TEST(LinqHelper, LookupsReturnTheFirstMatchOrNothing) {
  std::vector<Ship> fleet = kFleet;
  Ship* weak = LinqHelper::Find(fleet, [](const Ship& s) { return s.power < 0; });
  ASSERT_NE(weak, nullptr);
  EXPECT_EQ(weak->name, "Tern");
  weak->name = "Renamed";
  EXPECT_EQ(fleet[1].name, "Renamed");  // the entry itself, not a copy
  EXPECT_EQ(LinqHelper::Find(kFleet, [](const Ship& s) { return s.id == 99; }), nullptr);
  EXPECT_EQ(LinqHelper::FindIndex(kFleet, [](const Ship& s) { return s.power < 0; }), 1);
  EXPECT_EQ(LinqHelper::FindIndex(kFleet, [](const Ship& s) { return s.id == 99; }), -1);

  EXPECT_EQ(LinqHelper::First(fleet), &fleet.front());
  EXPECT_EQ(LinqHelper::Last(kFleet)->name, "Auk");
  std::vector<Ship> none;
  EXPECT_EQ(LinqHelper::First(none), nullptr);
  EXPECT_EQ(LinqHelper::Last(none), nullptr);
}

TEST(LinqHelper, MinAndMaxStartFromTheFirstKey) {
  auto power = [](const Ship& s) { return s.power; };
  auto id = [](const Ship& s) { return s.id; };
  EXPECT_EQ(LinqHelper::Min(kFleet, power), -1.f);
  EXPECT_EQ(LinqHelper::Max(kFleet, power), 7.5f);
  EXPECT_EQ(LinqHelper::Min(kFleet, id), 1);
  EXPECT_EQ(LinqHelper::Max(kFleet, id), 4);
  // All keys negative: the maximum is negative too, not a zero start value.
  const std::vector<int> negative = {-8, -3, -5};
  EXPECT_EQ(LinqHelper::Max(negative, [](int v) { return v; }), -3);
  // Both keys are positive, so a minimum that started from zero would give 0 instead of 4.
  EXPECT_EQ(LinqHelper::Min(std::vector<int>{4, 9}, [](int v) { return v; }), 4);
  // An empty list has no first key to start from; the result is then zero in the key's type.
  EXPECT_EQ(LinqHelper::Min(std::vector<Ship>{}, power), 0.f);
  EXPECT_EQ(LinqHelper::Max(std::vector<Ship>{}, id), 0);
}

TEST(LinqHelper, OrderBySortsAscendingInPlace) {
  const std::vector<std::vector<float>> cases = {
      {3, 1, 2}, {}, {5}, {1, 2, 3}, {3, 2, 1}, {2, 2, 1, 1}, {-1, 4, -7, 0, 4, 2.5f, -7}};
  // Each case is copied because the sort works in place and the table is const.
  for (auto keys : cases) {
    auto expected = keys;
    std::sort(expected.begin(), expected.end());
    auto& sorted = LinqHelper::OrderBy(keys, [](float k) { return k; });
    EXPECT_EQ(&sorted, &keys);
    EXPECT_EQ(keys, expected);
  }
}

TEST(LinqHelper, OrderByIsTheExchangeSortSoEqualKeysMayMove) {
  // Each position is compared with every later entry and swapped whenever the later key is smaller.
  std::vector<Ship> fleet = {{1, 2.f, "a"}, {2, 1.f, "b"}, {3, 2.f, "c"}, {4, 1.f, "d"}};
  // From a2 b1 c2 d1, position 0 swaps a with b, giving b a c d. Position 1 then swaps a with d,
  // giving b d c a, and the equal keys of c and a cause no further swap.
  LinqHelper::OrderBy(fleet, [](const Ship& s) { return s.power; });
  std::vector<std::string> names;
  for (const auto& s : fleet) names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"b", "d", "c", "a"}));  // a stable sort would give b d a c
}

}  // namespace
}  // namespace Tarsk::Linq
