/*
 * Checks the lookup rules of the plain configuration records: enemy power by level, ship counts
 * and share tables, ship progress, and the text of a power bar band. The records are filled in by
 * hand, so no configuration file is read. Much of the checking sits at boundaries, such as the
 * level just before a new entry starts, empty lists and values outside the expected range. Where a
 * lookup returns a reference, addresses are compared to show which member was chosen.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <vector>

#include "data/config/design_config.hpp"
#include "data/config/multi_ship_data.hpp"
#include "data/config/simple_progress_config.hpp"
#include "data/config/text_data.hpp"
#include "data/player_secret.hpp"

namespace Tarsk {
namespace {

// The default range of 0.1 to 0.2 differs from the ranges the tests put in the table, so a result
// shows whether the table or the fallback answered.
DesignConfig WithPowerTable(std::vector<PowerByLevel> table) {
  DesignConfig design;
  design.enemyMinPower = 0.1f;
  design.enemyMaxPower = 0.2f;
  design.enemyPowerByLevel = std::move(table);
  return design;
}

TEST(DesignConfig, GetEnemyPowerMinMaxTakesTheLastEntryThatHasStarted) {
  const DesignConfig design = WithPowerTable({{1, {0.3f, 0.6f}}, {10, {0.4f, 0.7f}}, {30, {0.5f, 0.8f}}});
  struct Case {
    int level;
    glm::vec2 range;
  };
  // An entry holds from its own level until the next one starts: level 9 still uses the entry of
  // level 1, level 10 switches to the second, and level 1000 stays with the entry of level 30.
  const Case cases[] = {
      {0, {0.1f, 0.2f}},  // before the first entry: the default range
      {-5, {0.1f, 0.2f}}, {1, {0.3f, 0.6f}},  {9, {0.3f, 0.6f}},    {10, {0.4f, 0.7f}},
      {29, {0.4f, 0.7f}}, {30, {0.5f, 0.8f}}, {1000, {0.5f, 0.8f}},
  };
  for (const Case& c : cases) EXPECT_EQ(design.GetEnemyPowerMinMax(c.level), c.range) << c.level;
}

TEST(DesignConfig, GetEnemyPowerMinMaxWithoutATableUsesTheDefaultRange) {
  const DesignConfig design = WithPowerTable({});
  EXPECT_EQ(design.GetEnemyPowerMinMax(1), glm::vec2(0.1f, 0.2f));
  EXPECT_EQ(design.GetEnemyPowerMinMax(100), glm::vec2(0.1f, 0.2f));
}

TEST(MultiShipData, ShipCountByLevelRunsTheFixedListThenCycles) {
  MultiShipData data;
  data.shipCountFixedLevel = {1, 1, 2};
  data.shipCountAfterFixedLevel = {2, 3};
  // Levels 1 to 3 read the fixed list. After it the index is (level - 3 - 1) % 2, so level 4 gives
  // index 0 and 2 ships, level 5 gives index 1 and 3 ships, and level 6 is back at index 0.
  const int expected[] = {1, 1, 2, 2, 3, 2, 3, 2, 3};
  for (int level = 1; level <= 9; ++level)
    EXPECT_EQ(data.ShipCountByLevel(level), expected[level - 1]) << level;
  EXPECT_EQ(data.ShipCountByLevel(1000001), 3);  // 1000001 - 3 - 1 is odd
  // 1000000 - 3 - 1 is even, so the cycle is at its first entry.
  EXPECT_EQ(data.ShipCountByLevel(1000000), 2);
}

TEST(MultiShipData, ShipCountByLevelGuardsLevelsBelowOneAndEmptyLists) {
  MultiShipData data;
  data.shipCountFixedLevel = {4, 1};
  data.shipCountAfterFixedLevel = {3};
  EXPECT_EQ(data.ShipCountByLevel(0), 4) << "level 0 counts as level 1";
  EXPECT_EQ(data.ShipCountByLevel(-7), 4);

  // Level 2 is the last one in the fixed list. Level 3 needs the cycle, and with an empty cycle
  // the count falls back to 1.
  MultiShipData noCycle;
  noCycle.shipCountFixedLevel = {2, 3};
  EXPECT_EQ(noCycle.ShipCountByLevel(2), 3);
  EXPECT_EQ(noCycle.ShipCountByLevel(3), 1) << "no cycle: one ship, never a division by zero";

  MultiShipData onlyCycle;
  // With no fixed list the cycle starts at level 1: level 3 reads index 2, and level 4 wraps to
  // index (4 - 0 - 1) % 3 = 0.
  onlyCycle.shipCountAfterFixedLevel = {2, 4, 3};
  EXPECT_EQ(onlyCycle.ShipCountByLevel(1), 2);
  EXPECT_EQ(onlyCycle.ShipCountByLevel(3), 3);
  EXPECT_EQ(onlyCycle.ShipCountByLevel(4), 2);
  EXPECT_EQ(MultiShipData{}.ShipCountByLevel(5), 1);
}

TEST(MultiShipData, MultiShipDataByShipCountPicksTheTableOfTheCount) {
  MultiShipData data;
  data.listStatFor2Enemy = {{{{60, 60, 50, ShipSize::Normal}, {60, 60, 50, ShipSize::Normal}}}};
  data.listStatFor3Enemy = {
      {{{40, 40, 30, ShipSize::Big}, {30, 30, 30, ShipSize::Small}, {30, 30, 40, ShipSize::Small}}}};
  data.listStatFor4Enemy = {{{{25, 25, 25, ShipSize::Normal},
                              {25, 25, 25, ShipSize::Normal},
                              {25, 25, 25, ShipSize::Normal},
                              {25, 25, 25, ShipSize::Normal}}}};
  // Comparing addresses proves that the member itself is returned; a copy with equal content would
  // fail.
  EXPECT_EQ(&data.MultiShipDataByShipCount(2), &data.listStatFor2Enemy);
  EXPECT_EQ(&data.MultiShipDataByShipCount(3), &data.listStatFor3Enemy);
  EXPECT_EQ(&data.MultiShipDataByShipCount(4), &data.listStatFor4Enemy);
  // Counts without a table of their own, including zero and negative ones, share the one-entry
  // list of the single enemy.
  for (int other : {1, 0, -1, 5, 100}) {
    const auto& list = data.MultiShipDataByShipCount(other);
    ASSERT_EQ(list.size(), 1u) << other;
    EXPECT_EQ(list[0], MultiShipData::default1EnemyStat) << other;
  }
}

TEST(MultiShipData, TheSingleEnemyDefaultHasTheWholeLevel) {
  const auto& ships = MultiShipData::default1EnemyStat.listShip;
  ASSERT_EQ(ships.size(), 1u);
  EXPECT_EQ(ships[0].hp, 100.0f);
  EXPECT_EQ(ships[0].damage, 100.0f);
  EXPECT_EQ(ships[0].gold, 100.0f);
  EXPECT_EQ(ships[0].shipSize, ShipSize::Normal);
  EXPECT_EQ(ships[0].HpScale(), 1.0f);
  EXPECT_EQ(ships[0].DamageScale(), 1.0f);
}

TEST(MultiShipData, AnEmptyShareTableStillGivesOneShareForEveryShip) {
  const MultiShipData data;
  // The three tables are empty here, so the list comes from a fallback: one entry with as many
  // ships as were asked for, where a ship keeps 100 percent hp instead of a split share. Code that
  // indexes the ships by count therefore stays in range.
  for (int count : {2, 3, 4}) {
    const auto& list = data.MultiShipDataByShipCount(count);
    ASSERT_EQ(list.size(), 1u) << count;
    ASSERT_EQ(list[0].listShip.size(), static_cast<std::size_t>(count));
    for (const auto& ship : list[0].listShip) EXPECT_EQ(ship.hp, 100.0f);
  }
}

TEST(MultiShipStatPercentage, ScalesArePercentOverOneHundred) {
  MultiShipStatPercentage::Param share{45.0f, 150.0f, 10.0f, ShipSize::Big};
  EXPECT_FLOAT_EQ(share.HpScale(), 0.45f);
  EXPECT_FLOAT_EQ(share.DamageScale(), 1.5f);
}

TEST(SimpleProgressConfig, GetLevelShipNeedsOneMoreUpgradePerLevel) {
  struct Case {
    int upgrades;
    int level;
  };
  // Level n starts at n * (n - 1) / 2 upgrades. Level 4 starts at 4 * 3 / 2 = 6, so 5 upgrades are
  // still level 3, and 44 are level 9 because level 10 needs 45. Negative counts are treated as
  // level 1.
  const Case cases[] = {{-3, 1}, {0, 1}, {1, 2},  {2, 2},  {3, 3},  {5, 3},
                        {6, 4},  {9, 4}, {10, 5}, {44, 9}, {45, 10}};
  for (const Case& c : cases)
    EXPECT_EQ(SimpleProgressConfig::GetLevelShip(c.upgrades), c.level) << c.upgrades;
  // Every level starts exactly at the total it requires.
  for (int level = 2; level < 60; ++level) {
    // The two functions have to stay inverse to each other: the total reaches the level and one
    // upgrade less does not. For level 2 the total is 1, and 0 upgrades give level 1.
    const int total = SimpleProgressConfig::GetTotalRequireToLevel(level);
    EXPECT_EQ(SimpleProgressConfig::GetLevelShip(total), level);
    EXPECT_EQ(SimpleProgressConfig::GetLevelShip(total - 1), level - 1);
  }
}

TEST(SimpleProgressConfig, RequirementsPerLevel) {
  struct Case {
    int level;
    int total;
  };
  // The total is level * (level - 1) / 2 with a floor of 1, so level 5 needs 10, while level 1 and
  // below report 1 although the formula gives 0 for level 1.
  const Case cases[] = {{-1, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 3}, {4, 6}, {5, 10}, {10, 45}};
  for (const Case& c : cases)
    EXPECT_EQ(SimpleProgressConfig::GetTotalRequireToLevel(c.level), c.total) << c.level;
  // For level 1048576 the formula gives about 5.5 * 10^11, far beyond the int range.
  EXPECT_EQ(SimpleProgressConfig::GetTotalRequireToLevel(1 << 20), std::numeric_limits<int>::max())
      << "saturates instead of overflowing";
  EXPECT_EQ(SimpleProgressConfig::GetRequireOnLevel(7), 7);
  // This is the upgrade count minus the total of the level: 8 - 6 = 2 at level 4. At level 1 the
  // floor of 1 makes it 0 - 1 = -1, so callers can receive a negative number.
  EXPECT_EQ(SimpleProgressConfig::GetCurrentUpgradeOnLevel(4, 8), 2);
  EXPECT_EQ(SimpleProgressConfig::GetCurrentUpgradeOnLevel(1, 0), -1);
}

TEST(SimpleProgressConfig, CurrentUpgradeOnLevelOfThePlayer) {
  PlayerSecret player;
  player.shipLevel = 3;
  // The last argument is the base level, and a track counts its level minus that base as upgrades.
  // The two ship tracks start at 1 and the side cannon at 0, which gives 2 + 3 + 1 = 6.
  player.upgradeAttack.SetConfig(0, 0, 0, 1, 1);
  player.upgradeHP.SetConfig(0, 0, 0, 1, 1);
  player.sideCannon.SetConfig(0, 0, 0, 1, 0);
  player.upgradeAttack.SetLevel(3);  // 2 upgrades
  player.upgradeHP.SetLevel(4);      // 3 upgrades
  player.sideCannon.SetLevel(1);     // 1 upgrade
  // Checked first so that a wrong sum is not mistaken for an error in the subtraction below, where
  // level 3 takes off its total of 3.
  ASSERT_EQ(player.GetAllUpgradeCount(), 6);
  EXPECT_EQ(SimpleProgressConfig::GetCurrentUpgradeOnLevel(player), 6 - 3);
}

TEST(TextData, EachBandHasItsText) {
  TextData data;
  data.strengthBarOops.title = {"OOPS"};
  data.strengthBarGood.title = {"GOOD"};
  data.strengthBarGreat.title = {"GREAT"};
  data.strengthBarAwesome.title = {"AWESOME", "PERFECT"};
  struct Case {
    PowerBarType band;
    const TextInfo* info;
  };
  // Both green bands share one text. Values outside the enum, here 9 and -1, fall back to the text
  // of the red band.
  const Case cases[] = {
      {PowerBarType::Red, &data.strengthBarOops},
      {PowerBarType::Orange, &data.strengthBarGood},
      {PowerBarType::Yellow, &data.strengthBarGreat},
      {PowerBarType::Green, &data.strengthBarAwesome},
      {PowerBarType::GreenCenter, &data.strengthBarAwesome},
      {static_cast<PowerBarType>(9), &data.strengthBarOops},
      {static_cast<PowerBarType>(-1), &data.strengthBarOops},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(&data.GetTextInfo(c.band), c.info) << static_cast<int>(c.band);
    // The title list has to be the one inside the chosen TextInfo, so both lookups must agree on
    // the band.
    EXPECT_EQ(&data.GetListTextStrength(c.band), &c.info->title) << static_cast<int>(c.band);
  }
}

}  // namespace
}  // namespace Tarsk
