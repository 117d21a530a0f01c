/*
 * Checks the run state record Game and the side cannon offer that depends on it. Game combines its
 * own switches with the player record and the side cannon config, either passed as arguments or
 * taken from Pool. Most tests pass records explicitly, so a case depends on its own values alone,
 * and separate checks cover the Pool versions. Random offers are made predictable by chances of 0
 * or 100, or by two generators with the same seed that are compared draw by draw. The last test
 * sends the record through JSON and back.
 */
#include "data/game.hpp"

#include <gtest/gtest.h>

#include <string>

#include "config_test_support.hpp"
#include "data/config/side_cannon_config.hpp"
#include "data/player_secret.hpp"
#include "framework/pool.hpp"
#include "framework/utils/random_pro.hpp"
#include "platform/json/json.hpp"

namespace Tarsk {
namespace {

class GameTest : public config_test::PoolTest {};

TEST_F(GameTest, ANewRunStartsFromTheDocumentedDefaults) {
  const Game game;
  EXPECT_EQ(game.timeDelayFullAds, 30.0f);
  // A negative ship id means that the run is not in the arena, since 0 is a valid id there.
  EXPECT_EQ(game.arenaShipId, -1);
  EXPECT_FALSE(game.IsInArena());
  EXPECT_EQ(game.goldReceiveMultiplier, 1.0f);
  EXPECT_TRUE(game.isPowerText);
  EXPECT_TRUE(game.isTankAttack);
  EXPECT_TRUE(game.isUseNewAim);
  EXPECT_TRUE(game.isCoinFlyEffect);
  EXPECT_EQ(game.streakPowerBarSmallerEachTurn, 0.5f);
  EXPECT_EQ(game.streakPowerBarMinGreen, 0.05f);
  EXPECT_EQ(game.aimDragScale, 0.6f);
  EXPECT_EQ(game.aimDragSpeed, 30.0f);
  EXPECT_EQ(game.aimShakeSpeed, 0.5f);
  EXPECT_EQ(game.aimShakeChangeTime, 1.0f);
  EXPECT_EQ(game.aimShootFreezeTime, 0.0f);
  EXPECT_EQ(game.aimDamageScale, 5.0f);
  EXPECT_EQ(game.aimSideSpeed, 20.0f);
  EXPECT_EQ(game.mapRotateSpeed, -1.0f);
  EXPECT_EQ(game.waterRotateSpeed, 1.0f);
  EXPECT_EQ(game.botChooseOneAds, 30.0f);
  EXPECT_EQ(game.botBuyAds, 20.0f);
  EXPECT_EQ(game.botWatchAdsX3, 30.0f);
  EXPECT_EQ(game.botCombo1, 95.0f);
  EXPECT_EQ(game.botCombo2, 50.0f);
  EXPECT_EQ(game.botCombo3, 10.0f);
  EXPECT_EQ(game.botCombo4, 1.0f);
  EXPECT_EQ(game.timeBulletNormalEnemy, 0.5f);
  EXPECT_EQ(game.timeBulletNormalAlly, 1.0f);
  EXPECT_EQ(game.timeBulletLastHit, 2.0f);
  EXPECT_FALSE(game.isHaveBoss);
  EXPECT_FALSE(game.isHaveMultiShip);
  // The enemy curve starts as a default UpgradeItem; SetConfig has to fill it before SetLevel can
  // give useful values.
  EXPECT_EQ(game.enemyAttack, UpgradeItem{});
  EXPECT_TRUE(game.IsAimSniper());
}

TEST_F(GameTest, PropertiesFollowTheirFields) {
  Game game;
  // Ship 0 counts as being in the arena, so the property tests for zero or more, not for a nonzero
  // id.
  game.arenaShipId = 0;
  EXPECT_TRUE(game.IsInArena());
  game.arenaShipId = 2;
  EXPECT_TRUE(game.IsInArena());
  game.arenaShipId = -2;
  EXPECT_FALSE(game.IsInArena());

  EXPECT_FALSE(game.IsHaveGoldCollect());
  game.goldCollect = 1;
  EXPECT_TRUE(game.IsHaveGoldCollect());
  // A negative amount counts as no gold, so the property tests for more than zero, not for a
  // nonzero value.
  game.goldCollect = -5;
  EXPECT_FALSE(game.IsHaveGoldCollect());

  struct Case {
    bool boss, skyDome, result;
  };
  // The sky dome needs both switches; either one alone leaves it off.
  for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                       Case{true, true, true}}) {
    game.isHaveBoss = c.boss;
    game.isHaveSkyDomeForBoss = c.skyDome;
    EXPECT_EQ(game.SkyDomeForBoss(), c.result) << c.boss << c.skyDome;
  }
}

TEST_F(GameTest, ResetUpgradebyAdsOffersTheAdUpgradesFromTheSecondLevel) {
  struct Case {
    bool byAds;
    int level;
    bool available;
  };
  const Case cases[] = {
      {true, 2, true}, {true, 1, false}, {true, 0, false}, {false, 5, false}, {true, 50, true}};
  for (const Case& c : cases) {
    Game game;
    // The three flags start at the opposite of the expected result, so a case passes only if
    // ResetUpgradebyAds writes them. This covers turning offers off as well as on.
    game.isCanUpgradeAttackByAds = game.isCanUpgradeHPByAds = game.isCanBuyUpgradeByAds = !c.available;
    game.isUpgradeByAds = c.byAds;
    PlayerSecret player;
    player.levelGame = c.level;
    game.ResetUpgradebyAds(player);
    EXPECT_EQ(game.isCanUpgradeAttackByAds, c.available) << c.byAds << " " << c.level;
    EXPECT_EQ(game.isCanUpgradeHPByAds, c.available);
    EXPECT_EQ(game.isCanBuyUpgradeByAds, c.available);
  }
  // Without an argument, the player record in Pool decides.
  Pool::Get<PlayerSecret>()->levelGame = 3;
  Game game;
  game.isUpgradeByAds = true;
  game.ResetUpgradebyAds();
  EXPECT_TRUE(game.isCanUpgradeHPByAds);
}

TEST_F(GameTest, SetLevelPutsTheEnemyCurvesAtLevelPlusOffsetAndGoldAtTheLevel) {
  Game game;
  // A curve gives base + step * (level - base level). The last argument is the base level, so
  // attack at level 7 is 10 + 2 * (7 - 1) = 22.
  game.enemyAttack.SetConfig(0, 0, 10.0f, 2.0f, 1);
  game.enemyHP.SetConfig(0, 0, 100.0f, 10.0f, 1);
  game.goldWin.SetConfig(0, 0, 40.0f, 5.0f, 1);
  PlayerSecret player;
  // Enemies are placed at 4 + 3 = 7, while gold stays at 4 and gives 40 + 5 * 3 = 55. The offset
  // therefore makes enemies stronger without raising the reward.
  player.levelGame = 4;
  player.levelOffset = 3;
  game.SetLevel(player);
  EXPECT_EQ(game.enemyAttack.level, 7);
  EXPECT_EQ(game.enemyAttack.IntValue(), 10 + 2 * 6);
  EXPECT_EQ(game.enemyHP.level, 7);
  EXPECT_EQ(game.enemyHP.IntValue(), 100 + 10 * 6);
  EXPECT_EQ(game.goldWin.level, 4);
  EXPECT_EQ(game.goldWin.IntValue(), 40 + 5 * 3);

  // A sum beyond the int range is clamped, not wrapped to a negative level. (A base level near the top
  // keeps the track's level-by-level sum short.)
  game.enemyAttack.SetConfig(0, 0, 10.0f, 2.0f, 2147483640);
  game.enemyHP.SetConfig(0, 0, 100.0f, 10.0f, 2147483640);
  // Gold is not clamped here, because it uses levelGame without the offset; this base level lies
  // just ten steps below it.
  game.goldWin.SetConfig(0, 0, 40.0f, 5.0f, 2147482990);
  // The two values add up to 4294966000, which would wrap to -1296 in 32 bits.
  player.levelGame = 2147483000;
  player.levelOffset = 2147483000;
  game.SetLevel(player);
  EXPECT_EQ(game.enemyAttack.level, 2147483647);
  EXPECT_EQ(game.enemyAttack.IntValue(), 10 + 2 * 7);
  EXPECT_EQ(game.enemyHP.level, 2147483647);
}

// The player record and side-cannon config of one row of the upgrade table.
struct SideCannonCase {
  // The defaults describe a player who gets the offer, so the first row needs just a name. The
  // other rows list the values up to the expected result, in the order of these members; a new
  // member in the middle would shift them.
  const char* name;
  bool sideCannon = true;
  bool collection = false;
  bool hpUpgradeShip = false;
  bool simpleProgress = false;
  int cannons = 0;
  int hpLevel = 1;
  int shipLevel = 1;
  int boughtThisLevel = 0;
  bool offered = true;
};

// Runs the overload that takes its records as arguments. A rejected row differs from an accepted
// one in the condition its name gives, so a failure message points at the rule that broke.
TEST_F(GameTest, IsCanUpgradeSideCannon) {
  const SideCannonCase cases[] = {
      {"no cannon yet: always offered"},
      {"switch off", false, false, false, false, 0, 1, 1, 0, false},
      {"collection ships carry their own", true, true, false, false, 0, 1, 1, 0, false},
      {"at the maximum", true, false, false, false, 3, 1, 1, 0, false},
      {"above the maximum", true, false, false, false, 7, 1, 1, 0, false},
      {"bought this level already", true, false, false, false, 0, 1, 1, 1, false},
      {"hp ship below hp level 4", true, false, true, false, 0, 3, 9, 0, false},
      {"hp ship at hp level 4", true, false, true, false, 0, 4, 1, 0, true},
      {"hp ship, simple progress below ship level 4", true, false, true, true, 0, 9, 3, 0, false},
      {"hp ship, simple progress at ship level 4", true, false, true, true, 0, 1, 4, 0, true},
      {"simple progress below ship level 4", true, false, false, true, 0, 9, 3, 0, false},
      {"simple progress at ship level 4", true, false, false, true, 0, 1, 4, 0, true},
      {"hp level does not matter without the hp ship", true, false, false, false, 0, 1, 1, 0, true},
      {"one cannon, a certain chance", true, false, false, false, 1, 1, 1, 0, true},
  };
  SideCannonConfig config;
  // A maximum of 3 makes the row with 3 cannons hit the limit exactly and the row with 7 go past
  // it.
  config.countMax = 3;
  config.showUpgradeRatio = {100.0f, 100.0f};  // a chance of 100 always passes the draw
  for (const SideCannonCase& c : cases) {
    Game game;
    game.isAllySideCannon = c.sideCannon;
    game.isHaveShipCollection = c.collection;
    game.isAllyHpUpgradeShip = c.hpUpgradeShip;
    game.isSimpleShipProgress = c.simpleProgress;
    game.countBuySideCannon = c.boughtThisLevel;
    PlayerSecret player;
    // The levels are written directly, without SetConfig or SetLevel, since the rule reads the
    // level numbers and needs no curve values.
    player.sideCannon.level = c.cannons;
    player.upgradeHP.level = c.hpLevel;
    player.shipLevel = c.shipLevel;
    EXPECT_EQ(game.IsCanUpgradeSideCannon(player, config), c.offered) << c.name;
  }
}

TEST_F(GameTest, IsCanUpgradeSideCannonReadsThePoolRecords) {
  Game game;
  // The switch is set on the local Game, while the maximum and the cannon count come from the
  // records in Pool.
  game.isAllySideCannon = true;
  EXPECT_FALSE(game.IsCanUpgradeSideCannon()) << "no side cannons configured: a maximum of 0";
  Pool::Get<SideCannonConfig>()->countMax = 2;
  // With no cannon owned the offer is made without a draw, so this result does not depend on
  // chance. At 2 cannons the maximum is reached and the offer ends.
  EXPECT_TRUE(game.IsCanUpgradeSideCannon());
  Pool::Get<PlayerSecret>()->sideCannon.level = 2;
  EXPECT_FALSE(game.IsCanUpgradeSideCannon());
}

TEST(SideCannonConfig, IsShowUpgradeSideCannonByRandom) {
  SideCannonConfig config;
  config.countMax = 4;
  // Entry count - 1 holds the chance for a count, so 3 cannons read the third entry. The fourth
  // entry is 100 as well, yet 4 cannons are refused because the maximum is checked first.
  config.showUpgradeRatio = {100.0f, 0.0f, 100.0f, 100.0f};
  RandomPro random(7);
  struct Case {
    int count;
    bool shown;
  };
  // 0 is offered without a draw, the maximum never; beyond the list nothing is offered.
  const Case cases[] = {{0, true}, {1, true}, {3, true}, {4, false}, {5, false}, {-1, false}, {-9, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(config.IsShowUpgradeSideCannonByRandom(c.count, random), c.shown) << c.count;
    // The overload without a generator has to give the same answer, which can be compared because
    // the chance used for these counts is either fixed or 100.
    EXPECT_EQ(config.IsShowUpgradeSideCannonByRandom(c.count), c.shown) << c.count;
  }
  // Two cannons are below the maximum of 4 but would read the second entry, which this shorter
  // list lacks.
  config.showUpgradeRatio = {100.0f};
  EXPECT_FALSE(config.IsShowUpgradeSideCannonByRandom(2, random)) << "no chance listed for two cannons";
  // The fixed answers take no number from the generator.
  RandomPro used(3);
  // Both generators start from the same seed and give equal numbers as long as they are used
  // equally often. The equal draw after the three fixed answers proves that those took nothing.
  RandomPro mirror(3);
  EXPECT_TRUE(config.IsShowUpgradeSideCannonByRandom(0, used));
  EXPECT_FALSE(config.IsShowUpgradeSideCannonByRandom(config.countMax, used));
  EXPECT_FALSE(config.IsShowUpgradeSideCannonByRandom(9, used));
  EXPECT_EQ(used.Range(0, 1000000), mirror.Range(0, 1000000));
  // One cannon has a chance of 100, which passes but still takes a number. That puts this
  // generator one draw ahead, so the next pair differs.
  EXPECT_TRUE(config.IsShowUpgradeSideCannonByRandom(1, used));
  EXPECT_NE(used.Range(0, 1000000), mirror.Range(0, 1000000)) << "a real chance draws once";
  EXPECT_TRUE(SideCannonConfig{}.IsShowUpgradeSideCannonByRandom(0))
      << "zero is offered even with countMax 0";

  // Without a count, the player's own one is asked about.
  Pool::Clear();
  // This is a plain TEST without the PoolTest fixture, so Pool is cleared by hand before these
  // records are set and again at the end; otherwise the cannon level would reach later tests.
  Pool::Get<PlayerSecret>()->sideCannon.level = 4;
  EXPECT_FALSE(config.IsShowUpgradeSideCannonByRandom());
  Pool::Get<PlayerSecret>()->sideCannon.level = 0;
  EXPECT_TRUE(config.IsShowUpgradeSideCannonByRandom());
  Pool::Clear();
}

TEST(SideCannonConfig, TheChanceIsComparedWithADrawFromZeroToOneHundred) {
  SideCannonConfig config;
  config.countMax = 10;
  config.showUpgradeRatio = {30.0f};
  // The same seed makes the same draws, so the count of offers is that of draws at or below 30.
  RandomPro random(12345);
  RandomPro mirror(12345);
  int offered = 0;
  int expected = 0;
  // Each pass takes one draw from both generators, which keeps them in step. A second draw inside
  // the offer, or a comparison other than at or below 30, would pull the two counts apart.
  for (int i = 0; i < 2000; ++i) {
    offered += config.IsShowUpgradeSideCannonByRandom(1, random) ? 1 : 0;
    expected += mirror.Range(0.0f, 100.0f) <= 30.0f ? 1 : 0;
  }
  EXPECT_EQ(offered, expected);
  // About 600 of 2000 offers are expected. The limits of 500 and 700 catch a mistake that the
  // mirrored count would share, such as a draw over the wrong range.
  EXPECT_GT(offered, 2000 * 25 / 100);
  EXPECT_LT(offered, 2000 * 35 / 100);
}

TEST_F(GameTest, TheRunStateDescribesItsFieldsAndProperties) {
  Game game;
  // Both values differ from their defaults, so the two computed properties turn true and the
  // comparison at the end has something to lose.
  game.arenaShipId = 1;
  game.goldCollect = 12;
  const std::string text = engine::json::Json::ToJson(game);
  EXPECT_NE(text.find("\"isHaveFarIslands\":false"), std::string::npos);
  EXPECT_NE(text.find("\"IsInArena\":true"), std::string::npos);
  EXPECT_NE(text.find("\"IsHaveGoldCollect\":true"), std::string::npos);
  Game back;
  // The text also holds the computed properties, so reading has to accept those names. Equality
  // with the source then shows that the compared fields survive the round trip.
  ASSERT_TRUE(engine::json::Json::FromJson(text, back));
  EXPECT_EQ(back, game);
}

}  // namespace
}  // namespace Tarsk
