/*
 * Checks the ship lottery and what follows from a purchase, using the fixture's five-ship
 * catalogue. Random draws are tested by sampling: ids are counted into shares and compared with
 * weights worked out by hand, after locks or exclusions have removed some ships and the rest have
 * been scaled up. Purchases, by contrast, are pinned with gift cards or fixed ids, so that the
 * purchase counter, the offered ids and the cards added to the player's data can be checked
 * exactly.
 */
#include <array>
#include <map>
#include <vector>

#include "collection_fixture.hpp"

using collection_test::CollectionFixture;
using Tarsk::ShipCollectionController;

namespace {

constexpr int kDraws = 40000;

// Share of each ship id (index 0 unused) over `draws` draws.
template <class Draw>
std::array<double, 6> Shares(Draw draw, int draws = kDraws) {
  std::array<int, 6> counts{};
  for (int i = 0; i < draws; ++i) {
    const int id = draw();
    // An id outside 0 to 5 is not counted but still divides the total, so it shows up as missing
    // share instead of a write past the array.
    if (id >= 0 && id <= 5) counts[static_cast<size_t>(id)] += 1;
  }
  std::array<double, 6> shares{};
  for (size_t i = 0; i < shares.size(); ++i) shares[i] = static_cast<double>(counts[i]) / draws;
  return shares;
}

// Four standard deviations at 40000 draws are under 0.01 for every share used here, and every
// wrong weighting below (raw type weights, the last ship's rarity weight, no masking) moves a
// share by more than 0.03.
constexpr double kTolerance = 0.01;

void ExpectShares(const std::array<double, 6>& got, const std::array<double, 6>& want) {
  // Index 0 is compared too, with an expected share of 0, so a draw that yields no ship fails
  // here.
  for (size_t id = 0; id < got.size(); ++id) EXPECT_NEAR(got[id], want[id], kTolerance) << "ship " << id;
}

}  // namespace

TEST_F(CollectionFixture, TheTablesCollapseRarityAndTypeWeights) {
  const std::vector<float> normal = {0.15f, 0.45f, 0.15f, 0.15f, 0.10f};
  const std::vector<float> ads = {0.025f, 0.075f, 0.15f, 0.15f, 0.60f};
  ASSERT_EQ(controller->ShipIdWeightedRandom().size(), 5u);
  ASSERT_EQ(controller->AdsShipIdWeightedRandom().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(controller->ShipIdWeightedRandom()[i], normal[i], 1e-6f) << i;
    EXPECT_NEAR(controller->AdsShipIdWeightedRandom()[i], ads[i], 1e-6f) << i;
  }
  const auto& groups = controller->DictionaryShipByRarity();
  ASSERT_EQ(groups.size(), 3u);
  // Groups are indexed by rarity, Common first, and hold ship ids, not list positions, in
  // catalogue order.
  EXPECT_EQ(groups[0], (std::vector<int>{1, 2}));
  EXPECT_EQ(groups[1], (std::vector<int>{3, 4}));
  EXPECT_EQ(groups[2], (std::vector<int>{5}));
}

TEST_F(CollectionFixture, NormalisingLeavesAnAllZeroListAsItIs) {
  // A sum of 0 cannot be divided by, so the list comes back unchanged. In the next case the sum is
  // 4, giving 1/4 and 3/4, which floats hold exactly.
  EXPECT_EQ(ShipCollectionController::GetWeightedRandomFromRawValue({0.0f, 0.0f}),
            (std::vector<float>{0.0f, 0.0f}));
  EXPECT_EQ(ShipCollectionController::GetWeightedRandomFromRawValue({1.0f, 3.0f}),
            (std::vector<float>{0.25f, 0.75f}));
  EXPECT_TRUE(ShipCollectionController::GetWeightedRandomFromRawValue({}).empty());
}

TEST_F(CollectionFixture, DrawsFollowTheirWeights) {
  ExpectShares(Shares([&] { return controller->RollRandomShip(false); }), {0, 0.15, 0.45, 0.15, 0.15, 0.10});
  ExpectShares(Shares([&] { return controller->RollRandomShip(true); }), {0, 0.025, 0.075, 0.15, 0.15, 0.60});
}

TEST_F(CollectionFixture, ALockedShipsShareFallsOnTheOthersInProportion) {
  list()[4].cardCountUnlock = 5;  // the epic: 0.10 shared out over 0.90
  // With 0.90 left, 0.15 / 0.90 = 1/6 and 0.45 / 0.90 = 1/2.
  ExpectShares(Shares([&] { return controller->RollRandomShip(false); }),
               {0, 1.0 / 6, 0.5, 1.0 / 6, 1.0 / 6, 0});
  // The lock opens when the counter equals cardCountUnlock, not one purchase later.
  player->numberCardShipBuy = 5;  // reached: drawn again
  EXPECT_NEAR(Shares([&] { return controller->RollRandomShip(false); })[5], 0.10, kTolerance);
}

TEST_F(CollectionFixture, AWhollyLockedRarityFallsOnTheUnlockedShips) {
  list()[2].cardCountUnlock = 3;
  list()[3].cardCountUnlock = 3;  // no rare yet: 0.15, 0.45, 0.10 of 0.70
  ExpectShares(Shares([&] { return controller->RollRandomShip(false); }),
               {0, 0.15 / 0.7, 0.45 / 0.7, 0, 0, 0.10 / 0.7});
}

TEST_F(CollectionFixture, ExcludedShipsAreNeverDrawn) {
  // Dropping ships 2 and 5 leaves three ships at 0.15, hence a third each. In the advertisement
  // draw, dropping ship 5 leaves 0.40, so ship 1 gets 0.025 / 0.40 = 0.0625.
  ExpectShares(Shares([&] {
                 return controller->RollRandomShip(false, {2, 5});
               }),
               {0, 1.0 / 3, 0, 1.0 / 3, 1.0 / 3, 0});
  ExpectShares(Shares([&] { return controller->RollRandomShip(true, {5}); }),
               {0, 0.0625, 0.1875, 0.375, 0.375, 0});
}

TEST_F(CollectionFixture, TheAdvertisementDrawUsesItsOwnUnlockCount) {
  // Nothing has been bought yet, so an unlock count of 4 shuts out all the ships until ship 3 is
  // opened again below.
  for (auto& p : list()) p.adsCardCountUnlock = 4;
  list()[2].adsCardCountUnlock = 0;
  list()[2].cardCountUnlock = 9;  // the normal lock does not bind the advertisement draw
  for (int i = 0; i < 200; ++i) ASSERT_EQ(controller->RollRandomShip(true), 3);
}

TEST_F(CollectionFixture, ZeroWeightsAndEmptyAdvertisementDraws) {
  struct Case {
    const char* what;
    int adsUnlock3;  // adsCardCountUnlock of ship 3; every other ship is locked for ads
    bool ads;
    std::vector<int> exclude;
    int want;
  };
  const Case cases[] = {
      {"nothing unlocked for ads: no ad card", 9, true, {}, 0},
      {"the emptiness test comes before the exclusions: ship 1 by fallback", 0, true, {3}, 1},
      {"the only unlocked ship drawn", 0, true, {}, 3},
  };
  for (const Case& c : cases) {
    for (auto& p : list()) p.adsCardCountUnlock = 9;
    list()[2].adsCardCountUnlock = c.adsUnlock3;
    for (int i = 0; i < 50; ++i) ASSERT_EQ(controller->RollRandomShip(c.ads, c.exclude), c.want) << c.what;
  }
  for (auto& p : list()) p.cardCountUnlock = 9;
  EXPECT_EQ(controller->RollRandomShip(false), 1) << "a normal draw over only zero weights yields ship 1";
}

TEST_F(CollectionFixture, AGiftCardComesFirstWhenTheCounterMatches) {
  // Ships 4 and 5 both match a counter of 2, and the earlier one in the list wins. Its high unlock
  // count shows that a gift passes over the lock.
  list()[3].giftCard = 2;  // ship 4
  list()[3].cardCountUnlock = 50;
  list()[4].giftCard = 2;  // ship 5: later in the list, never chosen
  player->numberCardShipBuy = 2;
  for (int i = 0; i < 50; ++i)
    ASSERT_EQ(controller->RollRandomShip(false, {4}), 4) << "locked and excluded: still given";
  player->numberCardShipBuy = 1;
  for (int i = 0; i < 200; ++i)
    ASSERT_NE(controller->RollRandomShip(false), 4) << "off its counter it stays locked";
  player->numberCardShipBuy = 2;
  for (int i = 0; i < 200; ++i)
    ASSERT_NE(controller->RollRandomShip(true), 0) << "gifts are normal draws only";
}

TEST_F(CollectionFixture, BuyingRaisesTheCounterBeforeTheDraw) {
  list()[4].giftCard = 1;
  // The counter goes from 0 to 1 first, which matches ship 5's giftCard. Drawing before counting
  // would miss the gift.
  controller->BuyRandomShip(1, false);
  EXPECT_EQ(player->numberCardShipBuy, 1);
  EXPECT_EQ(controller->currentShipIdNormal, 5) << "the first purchase draws with the counter at 1";
  EXPECT_NE(controller->currentShipIdWatchAds, 5) << "the ad card never repeats the normal card's ship";
}

TEST_F(CollectionFixture, FixedIdsOverrideTheDraws) {
  controller->fixedShipIdReceive = 4;
  controller->fixedAdsShipIdReceive = 2;
  for (int i = 0; i < 20; ++i) {
    // Repeated because a single purchase could hit both ids by chance.
    controller->BuyRandomShip(1, false);
    ASSERT_EQ(controller->currentShipIdNormal, 4);
    ASSERT_EQ(controller->currentShipIdWatchAds, 2);
  }
}

TEST_F(CollectionFixture, OnlyARarerAdCardIsOfferedWhenAsked) {
  game->isShowChooseOneRewardOnlyIfBetter = true;
  // Pinning the normal card leaves the ad card as the only thing that varies.
  controller->fixedShipIdReceive = 5;  // epic: no ad card can be rarer
  for (int i = 0; i < 50; ++i) {
    controller->BuyRandomShip(1, false);
    ASSERT_EQ(controller->currentShipIdWatchAds, 0);
  }
  controller->fixedShipIdReceive = 3;  // rare: only the epic is rarer
  int offered = 0;
  for (int i = 0; i < 200; ++i) {
    controller->BuyRandomShip(1, false);
    ASSERT_TRUE(controller->currentShipIdWatchAds == 0 || controller->currentShipIdWatchAds == 5);
    offered += controller->currentShipIdWatchAds == 5 ? 1 : 0;
  }
  // The assertion in the loop would also pass if no ad card ever came, so at least one offer of
  // the epic is required.
  EXPECT_GT(offered, 0);
}

TEST_F(CollectionFixture, SeveralOffersAreTakenAtOnceAndTheLastIsShown) {
  controller->fixedShipIdReceive = 2;
  controller->fixedAdsShipIdReceive = 4;
  controller->BuyRandomShip(3, false);
  EXPECT_EQ(player->numberCardShipBuy, 3);
  // Two offers taken at once; the last one, with no popup to show it, gives its normal card.
  EXPECT_EQ(player->ShipDataFromId(2).level, 2) << "three cards: level 1 at the first, level 2 at the second";
  // Level 3 asks for more than one card, so the third card stays as progress.
  EXPECT_EQ(player->ShipDataFromId(2).progressCount, 1);
  EXPECT_EQ(player->ShipDataFromId(4).level, 0);
  controller->BuyRandomShip(3, true);
  // The flag makes the two offers taken at once give their ad cards, raising ship 4 from 0 to 1
  // and then to 2. The last offer still gives its normal card.
  EXPECT_EQ(player->ShipDataFromId(4).level, 2) << "with the ad cards taken, ship 4 has its two";
}

TEST_F(CollectionFixture, ACardAddsProgressAndTheAdCardASideCannon) {
  controller->AddShipToData(3, false);
  EXPECT_EQ(player->ShipDataFromId(3).level, 1);
  controller->AddShipToData(3, true);
  EXPECT_EQ(player->ShipDataFromId(3).level, 2);
  EXPECT_EQ(player->ShipDataFromId(3).currentSideCannon, 1);
  controller->AddShipToData(0, false);
  // Asked of the dictionary itself, because ShipDataFromId also hands out a record for a ship not
  // yet owned and could not show that none was stored.
  EXPECT_FALSE(player->shipCollectibleDictionary->contains(0)) << "0 is no ship";
}

TEST_F(CollectionFixture, TheControllerIsTheShipChoiceSource) {
  // Puts the controller behind ShipChoice. The ids are set afterwards, so the source has to read
  // the current fields and not a copy taken here.
  controller->LocateController();
  controller->currentShipIdNormal = 3;
  controller->currentShipIdWatchAds = 5;
  auto* source = Tarsk::TrackingEvent::TrackingEventSources::ShipChoice();
  ASSERT_EQ(source, controller);
  EXPECT_EQ(source->CurrentShipIdNormal(), 3);
  EXPECT_EQ(source->CurrentShipIdWatchAds(), 5);
}
