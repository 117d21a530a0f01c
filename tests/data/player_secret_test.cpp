/*
 * Checks the rules of the player's saved record: first set-up, gold, rating prompt, boss levels,
 * play counts, upgrades, ship stats and arena opponents. Many answers depend on switches in the
 * Game object held by the Pool, so tests set a flag there and then ask the record. The arena test
 * also puts a GameConfig in the Pool before opponents are made, because their power scales come
 * from it.
 */
#include "data/player_secret.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "data/arena_data.hpp"
#include "data/config/game_config.hpp"
#include "data/game.hpp"
#include "data/support/data_fixture.hpp"

using Tarsk::Game;
using Tarsk::PlayerSecret;
using Tarsk::Pool;

namespace {

class PlayerSecretTest : public test::DataTest {};

TEST_F(PlayerSecretTest, ANewRecordIsNormalisedByItsFirstSetUp) {
  // A fresh record has level 0 and an unset rating list. CheckInitData turns these into playable
  // values: level 1, ship 1 and a map with that ship at level 1.
  PlayerSecret p;
  EXPECT_EQ(p.levelGame, 0);
  EXPECT_FALSE(p.levelShowRate.has_value());
  EXPECT_TRUE(p.sound);
  p.CheckInitData();
  EXPECT_EQ(p.levelGame, 1);
  EXPECT_EQ(p.currentShipId, 1);
  ASSERT_TRUE(p.levelShowRate.has_value());
  ASSERT_TRUE(p.shipCollectibleDictionary.has_value());
  ASSERT_EQ(p.shipCollectibleDictionary->size(), 1u);
  EXPECT_EQ(p.shipCollectibleDictionary->at(1).level, 1);
  EXPECT_EQ(p.shipCollectibleDictionary->at(1).progressCount, 0);

  // A map that lacks the ship in use is replaced with all its entries.
  p.currentShipId = 4;
  p.ShipDataFromId(2).level = 3;
  p.CheckInitData();
  // The entries of ships 1 and 2 are gone, including the level 3 just given to ship 2. What is
  // left is ship 4 alone, newly made at level 1.
  EXPECT_EQ(p.shipCollectibleDictionary->size(), 1u);
  EXPECT_EQ(p.shipCollectibleDictionary->count(4), 1u);
  EXPECT_EQ(p.shipCollectibleDictionary->at(4).level, 1);
}

TEST_F(PlayerSecretTest, GoldNeverGoesNegativeAndRoundsHalvesToEven) {
  struct Case {
    float amount;
    int rounded;
  };
  // Halves go to the even neighbour, and 1e10 is beyond an int and stops at its maximum instead of
  // overflowing.
  const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {1.49f, 1}, {1e10f, INT32_MAX}};
  for (const Case& c : cases) {
    Tarsk::EconomyItem g{c.amount};
    EXPECT_EQ(g.IntValue(), c.rounded) << c.amount;
  }
  Tarsk::EconomyItem gold{10.0f};
  EXPECT_TRUE(gold.IsEnoughFor(10.0f));
  EXPECT_FALSE(gold.IsEnoughFor(10.5f));
  // Spending 25 from 10 stops at 0 and does not go to -15. Adding a negative amount is held at 0
  // in the same way.
  gold.SetSpend(25.0f);
  EXPECT_EQ(gold.floatValue, 0.0f);
  gold.SetAdd(-3.0f);
  EXPECT_EQ(gold.floatValue, 0.0f);
  gold.CheckInit(5.0f);
  EXPECT_EQ(gold.floatValue, 5.0f);
  // The amount is 2 to the power 42, which a float holds exactly, so the comparison can be exact
  // too.
  EXPECT_EQ(Tarsk::EconomyItem{4398046511104.0f}.LongValue(), 4398046511104LL)
      << "the long form keeps big amounts";
}

TEST_F(PlayerSecretTest, TheRatingPromptComesOnceAtEachOfThreeLevels) {
  struct Case {
    int level;
    bool rated;
    bool first, second;
  };
  // Level 120 is also a multiple of 30, yet gives no prompt. The second call at the same level
  // gives false because the first one records that the prompt was shown.
  const Case cases[] = {{30, false, true, false},   {60, false, true, false},  {90, false, true, false},
                        {120, false, false, false}, {31, false, false, false}, {30, true, false, false},
                        {0, false, false, false}};
  for (const Case& c : cases) {
    PlayerSecret p;
    p.levelGame = c.level;
    p.isRated = c.rated;
    EXPECT_EQ(p.CheckShowRating(), c.first) << c.level;
    EXPECT_EQ(p.CheckShowRating(), c.second) << c.level;
  }
}

TEST_F(PlayerSecretTest, BossLevelsEndInFiveWhenBossesAreOn) {
  PlayerSecret p;
  Game* game = Pool::Get<Game>();
  game->isHaveBoss = true;
  // The last digit must be 5; being a multiple of five is not enough, as 10, 50 and 100 below
  // show.
  for (int level : {5, 15, 25, 95, 105}) {
    p.levelGame = level;
    EXPECT_TRUE(p.IsBossLevel()) << level;
  }
  for (int level : {1, 4, 6, 10, 50, 100}) {
    p.levelGame = level;
    EXPECT_FALSE(p.IsBossLevel()) << level;
  }
  game->isHaveBoss = false;
  p.levelGame = 5;
  EXPECT_FALSE(p.IsBossLevel());
}

TEST_F(PlayerSecretTest, PlayCountsGrowTheListOnlyAsFarAsNeeded) {
  PlayerSecret p;
  p.levelGame = 3;
  EXPECT_EQ(p.GetCountPlayLevel(3), 0);
  // The list is indexed by level, so the first play of level 3 grows it to four entries with zeros
  // before it. The second play only raises the last one.
  p.CountPlayLevel();
  p.CountPlayLevel();
  EXPECT_EQ(p.countLevelTime, (std::vector<int>{0, 0, 0, 2}));
  EXPECT_EQ(p.GetCountPlayLevel(3), 2);
  EXPECT_EQ(p.GetCountPlayLevel(2), 0);
  // Level 0 is a valid index, while -1 and 40 lie outside the list; all give 0, so callers need no
  // range check of their own.
  EXPECT_EQ(p.GetCountPlayLevel(0), 0);
  EXPECT_EQ(p.GetCountPlayLevel(-1), 0);
  EXPECT_EQ(p.GetCountPlayLevel(40), 0);

  // The log starts at level 1 and leaves index 0 out, so the list 0, 1, 0, 2 is printed as three
  // pairs.
  Pool::Get<Game>()->isDebugShowPlayCount = true;
  p.levelGame = 1;
  p.CountPlayLevel();
  EXPECT_TRUE(engine::Log::RecentContains("PLAY LEVEL COUNT: {\"1\":1,\"2\":0,\"3\":2}"));
}

TEST_F(PlayerSecretTest, UpgradeCountLeavesTheCardTrackOut) {
  PlayerSecret p;
  p.upgradeAttack.level = 4;  // base level 1: three upgrades
  p.upgradeHP.level = 2;
  p.sideCannon.baseLevel = 0;
  p.sideCannon.level = 2;
  p.buyCard.level = 9;
  // Each track counts its level above its own base: 4 - 1, 2 - 1 and 2 - 0 make 6. The card track
  // at level 9 adds nothing.
  EXPECT_EQ(p.GetAllUpgradeCount(), 3 + 1 + 2);
}

TEST_F(PlayerSecretTest, StatsComeFromUpgradesUnlessTheCollectionIsOn) {
  PlayerSecret p;
  p.upgradeAttack.floatValue = 12.5f;
  p.upgradeHP.floatValue = 101.5f;
  p.sideCannon.floatValue = 2.0f;
  p.CheckInitData();
  EXPECT_EQ(p.CurrentShipAttack(), 12);
  EXPECT_EQ(p.CurrentShipHp(), 102);
  EXPECT_EQ(p.CurrentShipSideCannon(), 2);
  // With the collection off the side cannon comes from the upgrade track, 2. Once it is on, the
  // value stored for the ship itself, 1, is used.
  p.ShipDataFromId(1).currentSideCannon = 1;
  Pool::Get<Game>()->isHaveShipCollection = true;
  EXPECT_EQ(p.CurrentShipSideCannon(), 1);
}

TEST_F(PlayerSecretTest, ArenaOpponentOutsideTheArenaIsNone) {
  PlayerSecret p;
  EXPECT_EQ(p.GetCurArenaData(), nullptr);
  p.arenaData.emplace();
  p.arenaData->ships.resize(3);
  // The id is an index into the arena's ships, so 1 picks the second of three and 7 picks none.
  // SetWinArena marks that same ship and raises the win count.
  Pool::Get<Game>()->arenaShipId = 1;
  ASSERT_EQ(p.GetCurArenaData(), &p.arenaData->ships[1]);
  p.SetWinArena();
  EXPECT_TRUE(p.arenaData->ships[1].win);
  EXPECT_EQ(p.arenaData->winCount, 1);
  Pool::Get<Game>()->arenaShipId = 7;
  EXPECT_EQ(p.GetCurArenaData(), nullptr);
}

}  // namespace

namespace {

// Opponents scale the player's own numbers; the slot scales here are fixed so that each
// product is a tie or close to one, rounded half to even on the decimal: 0.85 x 90 = 76.5.
TEST_F(PlayerSecretTest, ArenaOpponentsScaleThePlayersNumbersExactly) {
  auto config = std::make_shared<Tarsk::GameConfig>();
  // Equal ends make the random scale a constant, so the results can be stated exactly.
  config->arenaConfig.listPowerConfig = {{Tarsk::ArenaShipPower::Weak, 0.85f, 0.85f},
                                         {Tarsk::ArenaShipPower::Normal, 1.15f, 1.15f},
                                         {Tarsk::ArenaShipPower::Strong, 1.35f, 1.35f}};
  Pool::Set(config);
  PlayerSecret p;
  p.CheckInitData();
  p.upgradeAttack.SetConfig(0, 0, 90.0f, 0.0f, 1);
  p.upgradeAttack.SetLevel(1);
  p.upgradeHP.SetConfig(0, 0, 110.0f, 0.0f, 1);
  p.upgradeHP.SetLevel(1);
  p.numberCardShipBuy = 2;  // the next card costs 100 x 3 - 50 = 250
  Tarsk::ArenaData arena;
  arena.SetNewShips(p);
  ASSERT_EQ(arena.ships.size(), 3u);
  struct Expected {
    int atk, hp, gold;
  };
  // Float products would miss some ties: 1.15f is stored slightly below 1.15, so 90 times it falls
  // just under 103.5 and would round to 103, not 104. Gold is one, two and three times the card
  // price of 250.
  const std::map<Tarsk::ArenaShipPower, Expected> want = {
      {Tarsk::ArenaShipPower::Weak, {76, 94, 250}},      // 76.5, 93.5
      {Tarsk::ArenaShipPower::Normal, {104, 126, 500}},  // 103.5, 126.5
      {Tarsk::ArenaShipPower::Strong, {122, 148, 750}},  // 121.5, 148.5
  };
  // Expected values are looked up by power level, so the order in which the ships were made does
  // not matter.
  for (const auto& ship : arena.ships) {
    const Expected& e = want.at(ship.powerLevel);
    EXPECT_EQ(ship.atk, e.atk) << static_cast<int>(ship.powerLevel);
    EXPECT_EQ(ship.hp, e.hp) << static_cast<int>(ship.powerLevel);
    EXPECT_EQ(ship.gold, e.gold) << static_cast<int>(ship.powerLevel);
  }
}

}  // namespace
