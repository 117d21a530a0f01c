/*
 * Checks how GameConfig picks among its alternative tables from the run state: the ship catalogue
 * by collection version, the enemy fleet table by multi-ship version, and the boss powers by the
 * revive switch. The tests change the Game record in Pool and then ask the config again. Those
 * choices follow the record on each call, except for the ship dictionary, which is built on first
 * use and then kept. PoolTest supplies a fresh Game record for each test.
 */
#include "data/config/game_config.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_test_support.hpp"
#include "data/game.hpp"
#include "framework/pool.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {
namespace {

class GameConfigTest : public config_test::PoolTest {
 protected:
  // Every catalogue slot holds one ship whose name says which slot it is.
  GameConfigTest() {
    // The config member is constructed before this body runs, so the pointers from Slots are
    // valid. The rows share id 1 and differ in name, which lets a lookup by id reveal the
    // catalogue it came from.
    for (auto& [version, slot] : Slots()) {
      ShipCollectiblesEntity::Param row;
      row.id = 1;
      row.name = "V" + std::to_string(version);
      slot->listParams = {row};
    }
  }
  // Pairs a version number with its slot. Versions 5 and 11 have no slot, which is why the
  // selection test expects V2 for them. The pointers refer to this fixture's config and must not
  // outlive it.
  std::vector<std::pair<int, ShipCollectiblesEntity*>> Slots() {
    return {{2, &config.shipCollectiblesEntityV2},   {3, &config.shipCollectiblesEntityV3},
            {4, &config.shipCollectiblesEntityV4},   {6, &config.shipCollectiblesEntityV6},
            {7, &config.shipCollectiblesEntityV7},   {8, &config.shipCollectiblesEntityV8},
            {9, &config.shipCollectiblesEntityV9},   {10, &config.shipCollectiblesEntityV10},
            {12, &config.shipCollectiblesEntityV12}, {13, &config.shipCollectiblesEntityV13},
            {14, &config.shipCollectiblesEntityV14}};
  }
  GameConfig config;
};

TEST_F(GameConfigTest, ShipCollectionVersionSelectsItsCatalogue) {
  struct Case {
    int version;
    const char* catalogue;
  };
  const Case cases[] = {{3, "V3"},
                        {4, "V4"},
                        {6, "V6"},
                        {7, "V7"},
                        {8, "V8"},
                        {9, "V9"},
                        {10, "V10"},
                        {12, "V12"},
                        {13, "V13"},
                        {14, "V14"},
                        // every other version falls back to V2
                        {2, "V2"},
                        {5, "V2"},
                        {11, "V2"},
                        {0, "V2"},
                        {1, "V2"},
                        {-3, "V2"},
                        {15, "V2"},
                        {99, "V2"}};
  for (const Case& c : cases) {
    // Both overloads have to agree: this one takes the version as an argument, the one below reads
    // it from the Game record in Pool.
    EXPECT_EQ(config.shipCollectiblesEntity(c.version).listParams[0].name, c.catalogue) << c.version;
    Pool::Get<Game>()->shipCollectionVersion = c.version;
    EXPECT_EQ(config.shipCollectiblesEntity().listParams[0].name, c.catalogue) << c.version;
  }
}

TEST_F(GameConfigTest, DictionaryShipCollectibleIsBuiltOnceFromTheActiveCatalogue) {
  ShipCollectiblesEntity::Param second;
  second.id = 2;
  second.name = "Second";
  // The row has to be added before the first call of DictionaryShipCollectible, because that call
  // fixes the content of the map.
  config.shipCollectiblesEntityV7.listParams.push_back(second);
  // The version also has to be set before the first use. Version 7 gives the map two rows, id 1
  // from the fixture and id 2 from this test.
  Pool::Get<Game>()->shipCollectionVersion = 7;
  const auto& dictionary = config.DictionaryShipCollectible();
  ASSERT_EQ(dictionary.size(), 2u);
  EXPECT_EQ(dictionary.at(1).name, "V7");
  EXPECT_EQ(dictionary.at(2).name, "Second");

  // A later change of version keeps the map of the first use.
  Pool::Get<Game>()->shipCollectionVersion = 3;
  // The same address and the V7 name show that the map was neither rebuilt nor refilled for
  // version 3. GetShipCollectParam reads that kept map too, so it still finds id 2, which the V3
  // catalogue lacks.
  EXPECT_EQ(&config.DictionaryShipCollectible(), &dictionary);
  EXPECT_EQ(config.DictionaryShipCollectible().at(1).name, "V7");
  EXPECT_EQ(config.GetShipCollectParam(2).name, "Second");
}

TEST_F(GameConfigTest, GetShipCollectParamOfAnUnknownIdIsADefaultRow) {
  const ShipCollectiblesEntity::Param unknown = config.GetShipCollectParam(42);
  EXPECT_EQ(unknown, ShipCollectiblesEntity::Param{});
  // A default row has id 0, so a caller can recognise an unknown ship by it. No exception is
  // thrown for a missing id.
  EXPECT_EQ(unknown.id, 0);
  EXPECT_EQ(config.GetShipCollectParam(0), ShipCollectiblesEntity::Param{});
  EXPECT_EQ(config.GetShipCollectParam(-1), ShipCollectiblesEntity::Param{});
  // The fresh Game record selects the V2 catalogue, and the earlier failed lookups leave its row
  // in place.
  EXPECT_EQ(config.GetShipCollectParam(1).name, "V2");
}

TEST_F(GameConfigTest, ARepeatedIdKeepsItsFirstRow) {
  ShipCollectiblesEntity::Param again;
  again.id = 1;
  again.name = "Again";
  // The duplicate goes after the fixture's row, so V2 is the first row with id 1. The repeat is
  // logged and then skipped while the map is filled.
  config.shipCollectiblesEntityV2.listParams.push_back(again);
  EXPECT_EQ(config.GetShipCollectParam(1).name, "V2");
  EXPECT_TRUE(engine::Log::RecentContains("ship id 1 repeats"));
}

TEST_F(GameConfigTest, EnemyMultiShipDataFollowsMultiShipVersion) {
  config.enemyMultiShipDataV1.shipCountFixedLevel = {1};
  config.enemyMultiShipDataV2.shipCountFixedLevel = {2};
  struct Case {
    int version;
    const MultiShipData* table;
  };
  // Version 2 alone selects the second table; 0, 1 and 3 lead to the first. The addresses decide
  // the check, not the ship counts set above.
  const Case cases[] = {{2, &config.enemyMultiShipDataV2},
                        {1, &config.enemyMultiShipDataV1},
                        {0, &config.enemyMultiShipDataV1},
                        {3, &config.enemyMultiShipDataV1}};
  for (const Case& c : cases) {
    Pool::Get<Game>()->multiShipVersion = c.version;
    EXPECT_EQ(&config.EnemyMultiShipData(), c.table) << c.version;
  }
}

TEST_F(GameConfigTest, ActiveBossPowerDataFollowsTheReviveSwitch) {
  Pool::Get<Game>()->isHaveReviveBoss = true;
  EXPECT_EQ(&config.ActiveBossPowerData(), &config.bossDataHaveRevive);
  Pool::Get<Game>()->isHaveReviveBoss = false;
  EXPECT_EQ(&config.ActiveBossPowerData(), &config.bossDataNoRevive);
}

TEST_F(GameConfigTest, TestShowShipCountByLevelLogsFiftyLevels) {
  engine::Log::SetFilter(engine::LogType::Log);
  // The recent lines have to be empty at this point, since the test counts them and expects
  // exactly 50.
  engine::Log::ClearRecent();
  config.enemyMultiShipDataV1.shipCountFixedLevel = {1, 2};
  config.enemyMultiShipDataV1.shipCountAfterFixedLevel = {3, 4};
  config.TestShowShipCountByLevel();
  const auto lines = engine::Log::Recent(100);
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines[0].text, "Level 1: 1 ships ");
  EXPECT_EQ(lines[1].text, "Level 2: 2 ships ");
  EXPECT_EQ(lines[2].text, "Level 3: 3 ships ");
  // Level 50 lies beyond the two fixed levels, so the cycle index is (50 - 2 - 1) % 2 = 1, which
  // is the entry with 4 ships.
  EXPECT_EQ(lines[49].text, "Level 50: 4 ships ");
}

TEST(BossPowerData, NormalAndSkillFreePowers) {
  const EnemyPower normal = BossPowerData::NormalEnemyPower();
  EXPECT_EQ(normal, (EnemyPower{1.0f, 1.0f, 0, 0, 0}));
  // The first two values are kept and the last three are set to zero, so a boss of 1.3 and 2.5
  // keeps its strength but loses its 2, 1 and 1.
  const EnemyPower boss{1.3f, 2.5f, 2, 1, 1};
  EXPECT_EQ(BossPowerData::CloneNoSkill(boss), (EnemyPower{1.3f, 2.5f, 0, 0, 0}));
}

}  // namespace
}  // namespace Tarsk
