/*
 * Checks the arena's rules without views: opponent levels, stats, rewards and names, the reset
 * deadline and the win count that opens the gift. The fixture writes a known configuration and
 * player into the shared records, and the tests call ArenaData directly or through the player
 * record. Random results are checked by drawing often enough that each possible value should turn
 * up, and times by reading the clock before and after the call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <regex>
#include <set>

#include "arena_fixture.hpp"
#include "data/arena_data.hpp"

using Tarsk::ArenaShipPower;

namespace {

class ArenaModelTest : public arena_test::ArenaFixture {
 protected:
  ArenaModelTest() {
    Tarsk::ArenaConfig& arena = config->arenaConfig;
    arena.winCount = 5;
    arena.resetTime = 3600;
    // The empty line and the trailing newline must produce no name. The slot order test relies on
    // exactly three names coming out of this text.
    arena.SetNameText("Redbeard\nAnne Bonny\n\nCalico Jack\n");
    arena.listCountry = {{"flag_fr", "FR"}, {"flag_jp", "JP"}};
    // Fixed scales: the stats are then exact multiples of the player's own.
    arena.listPowerConfig = {{ArenaShipPower::Weak, 0.5f, 0.5f},
                             {ArenaShipPower::Normal, 1.0f, 1.0f},
                             {ArenaShipPower::Strong, 1.5f, 1.5f}};
    player->levelGame = 20;
    // Both values are odd, so half and one and a half times them end in exactly .5 and show how
    // ties are rounded.
    player->upgradeAttack.floatValue = 25.0f;
    player->upgradeHP.floatValue = 301.0f;
    player->numberCardShipBuy = 2;  // the next card costs 100 x 3 - 50 = 250
  }

  // Opponents are looked up by power because their slots are shuffled. ADD_FAILURE records the
  // failure without leaving the function, so something must still be returned; front() needs a
  // filled list, which the caller asserts first.
  static const Tarsk::ArenaShipData& Of(const Tarsk::ArenaData& d, ArenaShipPower power) {
    for (const auto& s : d.ships)
      if (s.powerLevel == power) return s;
    ADD_FAILURE() << "no opponent of power " << static_cast<int>(power);
    return d.ships.front();
  }
};

TEST_F(ArenaModelTest, OpponentLevelsLieFiveToNineTenToFourteenAndFifteenToNineteenAboveThePlayer) {
  struct Case {
    ArenaShipPower power;
    int low, high;
  };
  // The fixture's player is at level 20, so Weak spans 20 + 5 to 20 + 9, Normal 20 + 10 to 20 + 14
  // and Strong 20 + 15 to 20 + 19.
  for (const Case& c : {Case{ArenaShipPower::Weak, 25, 29}, Case{ArenaShipPower::Normal, 30, 34},
                        Case{ArenaShipPower::Strong, 35, 39}}) {
    std::set<int> seen;
    // With even draws, 400 tries practically cannot miss one of five levels. The set is sorted, so
    // its first and last elements are the lowest and highest level drawn.
    for (int i = 0; i < 400; ++i) seen.insert(Tarsk::ArenaData::GetLevel(c.power, *player));
    EXPECT_EQ(*seen.begin(), c.low);
    EXPECT_EQ(*seen.rbegin(), c.high);
    EXPECT_EQ(seen.size(), 5u) << "every level of the range comes up";
  }
}

TEST_F(ArenaModelTest, ThreeOpponentsOfTheThreePowersWithStatsAndRewardsFromThePlayersUpgrades) {
  Tarsk::ArenaData arena;
  arena.SetNewShips(*player);
  ASSERT_EQ(arena.ships.size(), 3u);
  struct Case {
    ArenaShipPower power;
    int atk, hp, gold, multi;
  };
  // 0.5 x 25 = 12.5 rounds to the even 12; 0.5 x 301 = 150.5 to 150; 1.5 x 25 = 37.5 to 38;
  // 1.5 x 301 = 451.5 to 452. Rewards are one, two and three times the card price of 250.
  for (const Case& c :
       {Case{ArenaShipPower::Weak, 12, 150, 250, 1}, Case{ArenaShipPower::Normal, 25, 301, 500, 2},
        Case{ArenaShipPower::Strong, 38, 452, 750, 3}}) {
    const Tarsk::ArenaShipData& s = Of(arena, c.power);
    EXPECT_EQ(s.atk, c.atk) << static_cast<int>(c.power);
    EXPECT_EQ(s.hp, c.hp) << static_cast<int>(c.power);
    EXPECT_EQ(s.gold, c.gold) << static_cast<int>(c.power);
    EXPECT_EQ(Tarsk::ArenaData::PowerRewardMulti(s), c.multi);
    EXPECT_FALSE(s.win);
    EXPECT_TRUE(std::set<std::string>({"Redbeard", "Anne Bonny", "Calico Jack"}).count(s.name)) << s.name;
    EXPECT_TRUE(s.countryCode == "FR" || s.countryCode == "JP") << s.countryCode;
  }
}

TEST_F(ArenaModelTest, TheSlotOrderDoesNotGiveTheStrengthAway) {
  std::map<int, std::set<ArenaShipPower>> powersBySlot;
  std::set<std::string> names;
  // If the powers are equally likely in a slot, 60 sets miss one of them there with a chance of
  // about 3 x (2/3)^60, less than one in a billion.
  for (int i = 0; i < 60; ++i) {
    Tarsk::ArenaData arena;
    arena.SetNewShips(*player);
    for (size_t slot = 0; slot < arena.ships.size(); ++slot) {
      powersBySlot[static_cast<int>(slot)].insert(arena.ships[slot].powerLevel);
      names.insert(arena.ships[slot].name);
    }
  }
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(powersBySlot[slot].size(), 3u) << "slot " << slot;
  EXPECT_EQ(names.size(), 3u) << "the empty line is no name";
}

TEST_F(ArenaModelTest, AFreshPlayerGetsANumberedNameAndOpponentsThatExpireAfterTheResetTime) {
  // The call reads the clock somewhere between these two readings, so the deadline must lie
  // between before + 3600 s and after + 3600 s. This avoids comparing against one exact time.
  const auto before = std::chrono::system_clock::now();
  player->CheckInitArena();
  const auto after = std::chrono::system_clock::now();
  ASSERT_TRUE(player->arenaData.has_value());
  const Tarsk::ArenaData& arena = *player->arenaData;
  // The pattern allows the numbers 10000 to 99999: five digits without a leading zero.
  EXPECT_TRUE(std::regex_match(arena.playerName, std::regex("Player[1-9][0-9]{4}"))) << arena.playerName;
  EXPECT_EQ(arena.ships.size(), 3u);
  EXPECT_EQ(arena.winCount, 0);
  EXPECT_GE(arena.timeDone, before + std::chrono::seconds(3600));
  EXPECT_LE(arena.timeDone, after + std::chrono::seconds(3600));
  // A second call keeps what is there.
  const Tarsk::ArenaData kept = arena;
  // `arena` refers to the player's own record and would change along with it, so the comparison
  // needs the separate copy.
  player->CheckInitArena();
  EXPECT_EQ(*player->arenaData, kept);
}

TEST_F(ArenaModelTest, WinsAddUpAcrossResetsAndRefreshesAndTheGiftOpensOnlyAtTheExactCount) {
  player->CheckInitArena();
  // The reference is used after each reset below, so the resets must change the stored arena data
  // in place.
  Tarsk::ArenaData& arena = *player->arenaData;
  for (int set = 0; set < 5; ++set) {
    // The beaten opponent is picked by index through the shared game record: 0, 1, 2, 0, 1 over
    // the five rounds.
    game->arenaShipId = set % 3;
    player->SetWinArena();
    EXPECT_TRUE(arena.ships[static_cast<size_t>(set % 3)].win);
    EXPECT_EQ(arena.CanOpen(), set == 4) << "after " << set + 1 << " wins";
    // Rounds 0, 2 and 4 do a full reset, rounds 1 and 3 replace just the ships. Either way the win
    // flags clear while the count stays, so after round 4 it is still 5.
    if (set % 2 == 0) {
      player->ResetArena();
    } else {
      const auto deadline = arena.timeDone;
      player->ResetShipArena();
      EXPECT_EQ(arena.timeDone, deadline) << "a refresh keeps the deadline";
    }
    for (const auto& s : arena.ships) EXPECT_FALSE(s.win) << "new opponents are not beaten";
    EXPECT_EQ(arena.winCount, set + 1);
  }
  // A sixth win takes the count past the configured 5. CanOpen compares for equality, so it turns
  // false again until the count has been reset and built up anew.
  game->arenaShipId = 0;
  player->SetWinArena();
  EXPECT_EQ(arena.winCount, 6);
  EXPECT_FALSE(arena.CanOpen()) << "past the count the gift stays shut";
  arena.ResetWinCount();
  EXPECT_EQ(arena.winCount, 0);
}

TEST_F(ArenaModelTest, AResetSetsTheDeadlineResetTimeSecondsFromNow) {
  // 90 differs from the fixture's 3600, which shows that the configuration is read at the moment
  // of the reset.
  config->arenaConfig.resetTime = 90;
  Tarsk::ArenaData arena;
  arena.winCount = 3;
  const auto before = std::chrono::system_clock::now();
  arena.ResetArena(*player);
  EXPECT_GE(arena.timeDone, before + std::chrono::seconds(90));
  EXPECT_LE(arena.timeDone, std::chrono::system_clock::now() + std::chrono::seconds(90));
  EXPECT_EQ(arena.winCount, 3);
  EXPECT_EQ(config->arenaConfig.GetFlag("JP"), "flag_jp");
  EXPECT_EQ(config->arenaConfig.GetFlag("jp"), "") << "codes compare exactly";
}

}  // namespace
