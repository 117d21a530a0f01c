/*
 * Checks the analytics events: their names, their value of 1, the keys of their parameter maps and
 * the values under those keys. The fixture fills the shared Pool records with one level in
 * progress, and each test adjusts records or registers sources before it asks an event for its
 * parameters. Battle and ship-choice figures reach the events through TrackingEventSources, with
 * two small fakes behind it. The last test goes through the services' PushEvent instead, where
 * further counters join the event's own parameters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/config/game_config.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/pool.hpp"
#include "services/tracking_event/tracking_events.hpp"
#include "support/services_fixture.hpp"

namespace TE = Tarsk::TrackingEvent;
using Keys = std::set<std::string>;

namespace {

// The figures are all different, so an assertion shows which getter was read: Win reports 120 as
// its health and Lost reports 35.
struct FakeBattle : TE::IGamePlayTrackingSource {
  int AllyFireTurnCount() override { return 4; }
  int AllyCurrentHp() override { return 120; }
  int EnemyCurrentHp() override { return 35; }
};
// Ship 2 is in the player's dictionary and ship 3 is not, so the card events get one owned and one
// unowned ship to describe.
struct FakeShipChoice : TE::IShipChoiceTrackingSource {
  int CurrentShipIdNormal() override { return 2; }
  int CurrentShipIdWatchAds() override { return 3; }
};

const Keys kLevel{"level"};
const Keys kResult{"level",      "gold",       "highest_streak",    "ship_id",
                   "ship_level", "ally_shots", "ally_sidegun_level"};
const Keys kChoose{"level",           "card_left_id",    "card_right_id",   "card_left_tier",
                   "card_right_tier", "card_left_level", "card_right_level"};

// Takes the base set by value, so the shared constant stays unchanged. With(kLevel, {"time"})
// gives the two keys level and time.
Keys With(Keys keys, std::initializer_list<const char*> more) {
  for (const char* k : more) keys.insert(k);
  return keys;
}

// Drops the values so that a case can compare names alone. Order plays no part, but a missing key
// and an extra key both break the equality.
Keys KeysOf(const Tarsk::AnalyticParams& p) {
  Keys out;
  for (const auto& [k, v] : p) out.insert(k);
  return out;
}

class TrackingEventTest : public test::ServicesTest {
 protected:
  TrackingEventTest() { FillRecords(); }
  // The shared records as a level in progress has them (again after BuildGame empties Pool).
  void FillRecords() {
    auto config = std::make_shared<Tarsk::GameConfig>();
    // The tiers expected further down come from these rarities: ship 2 (Rare) reports 1 and ship 3
    // (Epic) reports 2.
    config->shipCollectiblesEntityV2.listParams = {Ship(1, Tarsk::ShipRarity::Common),
                                                   Ship(2, Tarsk::ShipRarity::Rare),
                                                   Ship(3, Tarsk::ShipRarity::Epic)};
    Tarsk::Pool::Set(config);
    // Both record pointers are fetched again on each call, because those taken before Pool was
    // emptied no longer stand for the current records.
    player = Tarsk::Pool::Get<Tarsk::PlayerSecret>();
    player->levelGame = 12;
    player->currentShipId = 2;
    // Indexed by level number, so level 12 needs 13 entries. Slot 12 holds the 3 that play_level
    // reports as its time.
    player->countLevelTime = std::vector<int>(13, 0);
    player->countLevelTime[12] = 3;
    player->sideCannon.level = 2;
    // 1.6 rounds to 2 but truncates to 1, so the expected 2 tells the two apart.
    player->sideCannon.floatValue = 1.6f;
    // The dictionary must hold a map before the next line dereferences it. emplace() puts in an
    // empty one and drops entries from an earlier fill.
    player->shipCollectibleDictionary.emplace();
    Tarsk::ShipCollectibleData& ship = (*player->shipCollectibleDictionary)[2];
    ship.id = 2;
    ship.level = 5;
    // Different from the rounded upgrade value 2, so the side gun figure tells which of the two
    // sources was read.
    ship.currentSideCannon = 1;
    game = Tarsk::Pool::Get<Tarsk::Game>();
    game->goldCollect = 250;
    game->bestStreakThisLevel = 6;
    game->isWinLevel = true;
  }
  static Tarsk::ShipCollectiblesEntity::Param Ship(int id, Tarsk::ShipRarity rarity) {
    Tarsk::ShipCollectiblesEntity::Param p;
    p.id = id;
    p.rarity = rarity;
    return p;
  }
  Tarsk::PlayerSecret* player;
  Tarsk::Game* game;
  FakeBattle battle;
  FakeShipChoice choice;
};

// No battle or ship choice is registered here, so the case also shows that a missing source does
// not shrink the key set.
TEST_F(TrackingEventTest, EveryEventHasItsNameTheValueOneAndItsParameterSet) {
  struct Case {
    std::function<std::unique_ptr<TE::AnalyticEvent>()> make;
    const char* name;
    Keys keys;
  };
  // decltype(e) is the concrete event type, so each call of the inner lambda puts a complete copy
  // on the heap. Copying it as an AnalyticEvent would slice off the overrides.
  auto make = [](auto e) { return [e] { return std::unique_ptr<TE::AnalyticEvent>(new decltype(e)(e)); }; };
  const std::vector<Case> cases = {
      {make(TE::AnalyticEvent{}), "EVENT", {}},
      {make(TE::Game{}), "GAME", {}},
      {make(TE::Level{}), "LEVEL", kLevel},
      {make(TE::UpgradeLevel{}), "UPGRADE_LEVEL", kLevel},
      {make(TE::UpgradeLevelCollection{}), "UPGRADE_LEVEL_COLLECTION", kLevel},
      {make(TE::LevelResult{}), "LEVEL_RESULT", kResult},
      {make(TE::Win{}), "win", With(kResult, {"health"})},
      {make(TE::Lost{}), "lost", With(kResult, {"health"})},
      {make(TE::PlayLevel{}), "play_level", With(kLevel, {"time"})},
      {make(TE::PlayLevelFirstTime{}), "play_level_first_time", kLevel},
      {make(TE::BuyUpDamage{}), "buy_up_damage", kLevel},
      {make(TE::BuyUpHealth{}), "buy_up_health", kLevel},
      {make(TE::ShowRewardAdUpDamage{}), "show_reward_ad_up_damage", kLevel},
      {make(TE::ShowRewardAdUpHealth{}), "show_reward_ad_up_health", kLevel},
      {make(TE::ShowRewardAdUpDoubleShot{}), "show_reward_ad_doubleshot", kLevel},
      {make(TE::ShowRewardAdXMoney{}), "show_reward_ad_x_money", With(kLevel, {"win"})},
      {make(TE::ShowRewardAdBuyUpgrade{}), "show_reward_ad_buy_upgrade", kLevel},
      {make(TE::ShowRewardAdChooseUpgrade{}), "show_reward_ad_choose_upgrade", kLevel},
      {make(TE::ShowRewardAdBuySideCannon{}), "show_reward_ad_buy_side_cannon",
       With(kLevel, {"side_cannon"})},
      {make(TE::ShowRewardAdHealHealth{}), "show_reward_ad_heal_health", kLevel},
      {make(TE::ShowRewardAdBuyCard{}), "show_reward_ad_buy_card", kLevel},
      {make(TE::ShowRewardAdChooseCardShip{}), "show_reward_ad_choose_card_ship", kLevel},
      {make(TE::ShowRewardAdChooseOneMoreShip{}), "show_reward_ad_choose_more_ship", kLevel},
      {make(TE::CollectionChooseOne{}), "COLLECTION_CHOOSE_ONE", kChoose},
      {make(TE::BuyCard{}), "buy_card", With(kChoose, {"card_free_chosen"})},
      {make(TE::ClickUseOldShip{}), "click_use_old_ship", kChoose},
      {make(TE::ClickUseNewShip{}), "click_use_new_ship", kChoose},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto e = c.make();
    EXPECT_EQ(e->Name(), c.name);
    EXPECT_EQ(e->GetValue(), 1.0f);
    auto params = e->GetParams();
    // The next line dereferences the map, so a null one has to end the test here.
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(KeysOf(*params), c.keys);
    // params still holds the first map, so its address cannot be reused by the second call, and
    // different pointers really mean two maps.
    EXPECT_NE(params, e->GetParams()) << "a new map every time";
  }
}

// Whole maps are compared for Win and BuyCard, so an unexpected key fails as well as a wrong
// value. The values are variants, so the held type counts too: std::get<int> throws if the entry
// is not an int, and at() throws if the key is absent.
TEST_F(TrackingEventTest, TheParametersAreReadFromTheSharedRecordsAndTheBattle) {
  TE::TrackingEventSources::SetGamePlay(&battle);
  TE::TrackingEventSources::SetShipChoice(&choice);
  using P = Tarsk::AnalyticParams;
  EXPECT_EQ(*TE::Win{}.GetParams(), (P{{"level", 12},
                                       {"gold", 250},
                                       {"highest_streak", 6},
                                       {"ship_id", 2},
                                       {"ship_level", 5},
                                       {"ally_shots", 4},
                                       {"ally_sidegun_level", 2},
                                       {"health", 120}}))
      << "without the collection the side gun is the upgrade's value, rounded";
  EXPECT_EQ(std::get<int>(TE::Lost{}.GetParams()->at("health")), 35);
  EXPECT_EQ(std::get<int>(TE::PlayLevel{}.GetParams()->at("time")), 3);
  EXPECT_EQ(std::get<bool>(TE::ShowRewardAdXMoney{}.GetParams()->at("win")), true);
  EXPECT_EQ(std::get<int>(TE::ShowRewardAdBuySideCannon{}.GetParams()->at("side_cannon")), 2);
  // Ship 2 is the left card with level 5. Ship 3 is the right card, and as the player has no entry
  // for it, its level is 0. The constructor's bool arrives as the int 1 or 0.
  EXPECT_EQ(*TE::BuyCard(true).GetParams(), (P{{"level", 12},
                                               {"card_left_id", 2},
                                               {"card_right_id", 3},
                                               {"card_left_tier", 1},
                                               {"card_right_tier", 2},
                                               {"card_left_level", 5},
                                               {"card_right_level", 0},
                                               {"card_free_chosen", 1}}));
  EXPECT_EQ(std::get<int>(TE::BuyCard(false).GetParams()->at("card_free_chosen")), 0);

  game->isHaveShipCollection = true;
  EXPECT_EQ(std::get<int>(TE::LevelResult{}.GetParams()->at("ally_sidegun_level")), 1)
      << "with the collection: the current ship's side cannons";
}

// Looking up an unknown id with operator[] would insert a blank entry. Reading for an event has to
// answer 0 and leave the dictionary as it was.
TEST_F(TrackingEventTest, ReadingForAnEventNeverAddsAShipToThePlayersRecord) {
  // A full copy, of which only the dictionary is compared, since currentShipId is changed on
  // purpose.
  const Tarsk::PlayerSecret before = *player;
  player->currentShipId = 9;
  TE::TrackingEventSources::SetShipChoice(&choice);
  game->isHaveShipCollection = true;
  auto params = TE::Win{}.GetParams();
  // The result is dropped because only a side effect is of interest: ship 3, one of the two
  // offered, has no entry that could be found.
  TE::ClickUseNewShip{}.GetParams();
  EXPECT_EQ(std::get<int>(params->at("ship_level")), 0);
  EXPECT_EQ(std::get<int>(params->at("ally_sidegun_level")), 0);
  EXPECT_EQ(player->shipCollectibleDictionary, before.shipCollectibleDictionary);
}

TEST_F(TrackingEventTest, WithoutTheBattleRegisteredOrOnceItIsGoneItsValuesAreZero) {
  auto without = TE::Win{}.GetParams();
  EXPECT_EQ(std::get<int>(without->at("ally_shots")), 0);
  EXPECT_EQ(std::get<int>(without->at("health")), 0);

  // BuildGame has to come before FillRecords, or the fresh records would be emptied again.
  BuildGame(DeviceConfig());
  FillRecords();
  engine::GameObject* holder = backend->scene().CreateGameObject("Battle");
  // The holder ties the registration to the life of a scene object. The fake itself outlives
  // DestroyImmediate, yet health drops from 120 to 0, so it is the holder that decides.
  TE::TrackingEventSources::SetGamePlay(&battle, holder);
  EXPECT_EQ(std::get<int>(TE::Win{}.GetParams()->at("health")), 120);
  backend->scene().DestroyImmediate(holder);
  EXPECT_EQ(std::get<int>(TE::Win{}.GetParams()->at("health")), 0);

  // A field set on the event wins over what is registered.
  TE::Lost lost;
  // The registered source has lost its holder by now, so the 35 can only come through this field.
  lost.m_DataGamePlay = &battle;
  EXPECT_EQ(std::get<int>(lost.GetParams()->at("health")), 35);
}

TEST_F(TrackingEventTest, AnEventPushedThroughTheServicesGetsItsCountAndRetentionCounters) {
  BuildGame(DeviceConfig());
  FillRecords();
  services->PushEvent(TE::ShowRewardAdXMoney{});
  services->PushEvent(TE::ShowRewardAdXMoney{});
  // Stops the test before events[1] could read past the end.
  ASSERT_EQ(Analytics()->events.size(), 2u);
  const auto& pushed = Analytics()->events[1];
  EXPECT_EQ(pushed.name, "show_reward_ad_x_money");
  EXPECT_EQ(pushed.value, 1.0f);
  // The second push is the one examined, so count is 2. The other entries are the event's own
  // level and win, and Dx and Dy at 1.
  EXPECT_EQ(pushed.paramsAtPush,
            (Tarsk::AnalyticParams{{"level", 12}, {"win", true}, {"count", 2}, {"Dx", 1}, {"Dy", 1}}));
}

}  // namespace
