// Every collection mode played through the screen: buying a card with gold and by
// advertisement, the popups' choices, keep or switch, and what the player record holds after.
// No mode may take gold or an advertisement without giving what it offered.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "collection/card_choose.hpp"
#include "collection/popup_buy_card.hpp"
#include "collection/popup_buy_ship_choose_one.hpp"
#include "collection/popup_choose_hidden_card.hpp"
#include "collection/popup_upgrade_hybrid_collection.hpp"
#include "collection/ship_collection_controller.hpp"
#include "collection/ship_progress.hpp"
#include "data/config/game_config.hpp"
#include "data/config/simple_progress_config.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "harness/screen_controls.hpp"
#include "harness/scripted_aimer.hpp"
#include "platform/core/game_object.hpp"
#include "ui/group_init_bottom_button.hpp"
#include "ui/group_init_level_new.hpp"
#include "ui/popup/group_popup.hpp"
#include "ui/ui_bottom_button.hpp"
#include "ui/ui_group.hpp"
#include "ui/upgrade_button.hpp"

using harness::GameHarness;
using GP = Tarsk::EventList::GamePlay;
using namespace Tarsk;

namespace {

// Null counts as not shown, so callers can pass a widget that may not exist. Being active in the
// hierarchy also requires the parents to be active: a visible button inside a closed popup is not
// shown.
bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
bool Shown(const engine::GameObject* g) { return g && g->activeInHierarchy(); }

template <class P>
P* Popup() {
  return BaseController::UI()->GetGroupPopup()->GetPopup<P>();
}

// These helpers look the object up anew on each call and dereference it unchecked, so they belong
// after the harness has been built. A reference kept from one harness must not be used with the
// next.
ShipCollectionController& Collection() { return *Controllers::Get<ShipCollectionController>(); }
GroupInitLevelNew& StartScreen() { return *BaseController::UI()->GetGroupInitLevelNew(); }
GroupInitBottomButton& BuyCardButton() { return *StartScreen().buttonBuyCard.Get(); }

GameHarness::Options Mode(float gold, std::function<void(Tarsk::Game&)> mode) {
  GameHarness::Options o;
  // The order matters: the level and gold are set first, the config is reset, and the mode's flags
  // follow so that the reset cannot undo them. The bot is not switched on here; the tests press
  // the buttons themselves.
  o.beforeStart = [gold, mode](GameHarness& h) {
    h.player().levelGame = 3;
    h.player().gold.floatValue = gold;
    EventController::RaiseEvent(GP::RESET_CONFIG);
    mode(h.game());
  };
  return o;
}

void PlainCollection(Tarsk::Game& g) {
  g.isHaveShipCollection = true;
  g.isHaveNewMainUI = true;
  g.isUpgradeByAds = true;
}

// Unlike the plain mode this one does not ask for the new start screen; its cards come as a reward
// for a win, or through upgrades.
void Hybrid(Tarsk::Game& g) {
  g.isHaveShipCollection = true;
  g.isHaveHybridCollection = true;
  g.isUpgradeByAds = true;
}

// The strongest ship of the catalogue at its first level, by attack.
int StrongestShip() {
  const auto& list = BaseController::Config()->shipCollectiblesEntity().listParams;
  int best = 1;
  std::int64_t attack = 0;
  // The strict comparison keeps the first of several equally strong ships. Ship 1 is the answer
  // for an empty list or when no attack is above zero, which the caller rules out by asserting
  // that the result is not 1.
  for (const auto& p : list)
    if (p.GetAtkValueAtLevel(1) > attack) {
      attack = p.GetAtkValueAtLevel(1);
      best = p.id;
    }
  return best;
}

// Presses `button` once it is shown and can be pressed; false when it never was.
bool PressWhenShown(GameHarness& h, const engine::Button* button, float seconds = 10.0f) {
  // Popups can show a button before it accepts a press, so both conditions are waited for, and one
  // more frame passes before the press itself. The result is the press's own, so a button that
  // appeared but refused the press also gives false.
  if (!h.StepUntil([&] { return Shown(button) && button->interactable(); }, seconds)) return false;
  h.StepFrame();
  return h.screen().Press(button);
}

// Plays the level with a dead-on aim until it is won, then collects the gold.
void WinAndCollect(GameHarness& h) {
  // The zero is the aiming error. An ASSERT failing here ends this helper but not the test that
  // called it, so that test's later checks may fail as well; the first message is the one to read.
  harness::ScriptedAimer aimer(h, 0.0f);
  const auto won = aimer.PlayLevel();
  // An empty result means the level gave no outcome and is kept apart from a lost one; has_value
  // must be tested before the value is read.
  ASSERT_TRUE(won.has_value() && *won) << "the level was won";
  // CollectGold serves as the condition itself: it is tried again as the game steps until it
  // reports success, because the button may not be ready when the level ends.
  ASSERT_TRUE(h.StepUntil([&] { return h.screen().CollectGold(); }, 10.0f));
}

}  // namespace

TEST(CollectionFlow, APlainCardBoughtWithGoldIsTakenAndSailed) {
  struct Case {
    bool switchShip;
  };
  // Both cases follow the same purchase and part at the last choice, so differences in the current
  // ship and in the event count come from that choice alone.
  for (const Case c : {Case{true}, Case{false}}) {
    GameHarness h(Mode(1000.0f, PlainCollection));
    ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f));
    h.StepFrames(2);
    ASSERT_TRUE(Shown(&StartScreen()));
    EXPECT_EQ(BuyCardButton().buttonText->text, "50 <sprite=\"coin\" index=0>") << "the first card costs 50";
    EXPECT_TRUE(Shown(BuyCardButton().iconButton.Get()));
    const int ship = StrongestShip();
    // The player sails ship 1 at the start. Were the strongest ship also ship 1, the
    // keep-or-switch question checked below would not come up.
    ASSERT_NE(ship, 1);
    // The offer is fixed before the purchase, since the press is what opens it; set afterwards, it
    // would be too late for this popup.
    Collection().fixedShipIdReceive = ship;
    Collection().fixedAdsShipIdReceive = 0;

    ASSERT_TRUE(h.screen().Press(BuyCardButton().button.Get()));
    // Payment is taken when the offer opens and not when the card is claimed: 1000 less 50 leaves
    // 950, and the purchase is already counted while the ship is still at level 0.
    EXPECT_FLOAT_EQ(h.player().gold.floatValue, 950.0f);
    EXPECT_EQ(h.player().numberCardShipBuy, 1);
    auto* popup = Popup<PopupBuyShipChooseOne>();
    ASSERT_TRUE(popup->isShowing());
    EXPECT_EQ(popup->cardChooseNormal->shipId, ship);
    EXPECT_EQ(h.player().ShipDataFromId(ship).level, 0) << "the preview changes nothing";

    ASSERT_TRUE(PressWhenShown(h, popup->buttonClaimNormal.Get()));
    EXPECT_EQ(h.player().ShipDataFromId(ship).level, 1) << "the card is the player's";
    // Claiming does not close the popup here. The same popup stays open for the second question,
    // so `popup` remains valid for the next press.
    ASSERT_TRUE(popup->isShowing()) << "a stronger ship: keep or switch";
    const engine::Button* choice =
        c.switchShip ? popup->buttonSelectNewShip.Get() : popup->buttonSelectOldShip.Get();
    ASSERT_TRUE(PressWhenShown(h, choice));
    EXPECT_FALSE(popup->isShowing());
    // Keeping the old ship leaves id 1 in place and raises no ALLY_SELECT_SHIP, though the card
    // won above still belongs to the player.
    EXPECT_EQ(h.player().currentShipId, c.switchShip ? ship : 1);
    EXPECT_EQ(h.Count(GP::ALLY_SELECT_SHIP), c.switchShip ? 1 : 0);
    if (c.switchShip) EXPECT_TRUE(h.StepUntilEvent(GP::ALLY_NEW_SHIP, 2.0f));
    h.StepFrames(2);
    EXPECT_EQ(BuyCardButton().buttonText->text, "150 <sprite=\"coin\" index=0>")
        << "the second card costs 150";
  }
}

TEST(CollectionFlow, TheFreeAdvertisementCardComesOncePerGame) {
  // With no gold the first card cannot be paid for at its price of 50, which is what makes the
  // button offer the advertisement.
  GameHarness h(Mode(0.0f, PlainCollection));
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f));
  h.StepFrames(2);
  EXPECT_EQ(BuyCardButton().buttonText->text, "FREE <sprite=\"ads\" index=0>");
  EXPECT_TRUE(Shown(BuyCardButton().iconButtonWatchAds.Get()));
  Collection().fixedShipIdReceive = 1;  // the current ship: no keep-or-switch
  ASSERT_TRUE(h.screen().Press(BuyCardButton().button.Get()));
  auto* popup = Popup<PopupBuyShipChooseOne>();
  // A purchase with gold opens the popup during the press; here the advertisement runs first, so
  // the popup has to be waited for.
  ASSERT_TRUE(h.StepUntil([&] { return popup->isShowing(); }, 5.0f)) << "the advertisement paid for an offer";
  EXPECT_FLOAT_EQ(h.player().gold.floatValue, 0.0f);
  EXPECT_EQ(h.player().numberCardShipBuy, 1);
  ASSERT_TRUE(PressWhenShown(h, popup->buttonClaimNormal.Get()));
  EXPECT_FALSE(popup->isShowing()) << "no stronger ship: closed at once";
  // Level and progress are added so that the check holds whichever way the card is booked: level 1
  // with one card of progress, or level 2 with none, both give 2.
  EXPECT_EQ(h.player().ShipDataFromId(1).progressCount + h.player().ShipDataFromId(1).level, 2)
      << "ship 1 had level 1; one more card";
  h.StepFrames(2);
  EXPECT_EQ(BuyCardButton().buttonText->text, "150 <sprite=\"coin_disable\" index=0>");
  EXPECT_TRUE(Shown(BuyCardButton().iconButtonDisable.Get()));
  EXPECT_FALSE(BuyCardButton().button->interactable());
  // The result of this press is left unread because a disabled button may refuse it. The count and
  // the popup are the proof, after a few frames in which a late reaction would show.
  h.screen().Press(BuyCardButton().button.Get());
  h.StepFrames(5);
  EXPECT_EQ(h.player().numberCardShipBuy, 1) << "no second free card";
  EXPECT_FALSE(popup->isShowing());
}

TEST(CollectionFlow, TheAdCardOfAnOfferIsTakenAfterItsAdvertisement) {
  GameHarness h(Mode(1000.0f, PlainCollection));
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f));
  h.StepFrames(2);
  // The two cards carry different ships, so the player's record tells which of them was given.
  Collection().fixedShipIdReceive = 1;
  Collection().fixedAdsShipIdReceive = 2;
  ASSERT_TRUE(h.screen().Press(BuyCardButton().button.Get()));
  auto* popup = Popup<PopupBuyShipChooseOne>();
  ASSERT_TRUE(Shown(popup->cardChooseWatchAds.Get()));
  ASSERT_TRUE(PressWhenShown(h, popup->buttonClaimWatchAds.Get()));
  // The ship arrives when the advertisement has finished, some time after the press, so its level
  // is waited for and not read at once.
  ASSERT_TRUE(h.StepUntil([&] { return h.player().ShipDataFromId(2).level == 1; }, 5.0f));
  EXPECT_EQ(h.player().ShipDataFromId(1).level, 1) << "the normal card was not taken too";
  // The offer itself cost 50 of the 1000 gold; the advertisement card takes no more.
  EXPECT_FLOAT_EQ(h.player().gold.floatValue, 950.0f);
}

TEST(CollectionFlow, AHybridWinRewardsAFreeCard) {
  GameHarness h(Mode(0.0f, Hybrid));
  // Read before the level is played, so that the reward's own increase can be told apart from the
  // starting value.
  const int counter = h.player().numberCardShipBuy;
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f));
  // Collecting the gold is what deals the reward, so the ship has to be fixed before the win.
  Collection().fixedShipIdReceive = 2;
  WinAndCollect(h);
  // Taken after the level's gold has been paid in; comparing with it at the end shows that neither
  // the offer nor the claim charged anything.
  const float gold = h.player().gold.floatValue;
  ASSERT_GT(gold, 0.0f);
  EXPECT_EQ(h.Count(GP::HYBRID_COLLECT_CARD), 1);
  auto* popup = Popup<PopupBuyShipChooseOne>();
  ASSERT_TRUE(popup->isShowing());
  EXPECT_EQ(h.player().numberCardShipBuy, counter + 1);
  ASSERT_TRUE(PressWhenShown(h, popup->buttonClaimNormal.Get()));
  EXPECT_EQ(h.player().ShipDataFromId(2).level, 1);
  // The second question comes up just when the won ship is the stronger one, so both endings are
  // accepted; in either case the popup must end closed and the done event must have come once.
  if (popup->isShowing()) ASSERT_TRUE(PressWhenShown(h, popup->buttonSelectNewShip.Get()));
  EXPECT_FALSE(popup->isShowing());
  EXPECT_EQ(h.Count(GP::HYBRID_COLLECT_CARD_DONE), 1);
  EXPECT_FLOAT_EQ(h.player().gold.floatValue, gold) << "a reward costs no gold";
}

TEST(CollectionFlow, AHybridUpgradeShowsTheShipCardRising) {
  GameHarness h(Mode(100000.0f, Hybrid));
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f));
  h.screen().TapToPlay();
  // Upgrades are bought in the ally's turn. The null check comes first because the ally may not
  // exist yet while the level is being set up.
  ASSERT_TRUE(h.StepUntil([&] { return h.ally() && h.ally()->IsCanFire(); }, 10.0f));
  UIBottomButton* bar = BaseController::UI()->uiBottomButton.Get();
  // Level and attack are noted before the press, since the upgrade is booked as the button is
  // pressed and not when the popup is claimed.
  const int level = h.player().upgradeAttack.level;
  const int attack = h.player().CurrentShipAttack();
  ASSERT_TRUE(PressWhenShown(h, bar->upgradeAttack->button.Get()));
  EXPECT_EQ(h.player().upgradeAttack.level, level + 1);
  auto* popup = Popup<PopupUpgradeHybridCollection>();
  ASSERT_TRUE(popup->isShowing());
  ASSERT_TRUE(PressWhenShown(h, popup->buttonClaimNormal.Get()));
  EXPECT_FALSE(popup->isShowing());
  // The card must show the attack after the upgrade. The text is read after the popup has closed,
  // when the card still holds what it last displayed.
  EXPECT_EQ(popup->cardChooseNormal->statAttack->textStat->text,
            std::to_string(h.player().CurrentShipAttack()));
  EXPECT_GT(h.player().CurrentShipAttack(), attack);
}

TEST(CollectionFlow, HiddenCardsGiveTheFirstPickFreeAndMoreForAdvertisements) {
  GameHarness h(Mode(0.0f, [](Tarsk::Game& g) {
    Hybrid(g);
    g.isHaveHybridCollectionChooseHiddenCard = true;
  }));
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f));
  // Taken before the win, so that the checks below can show that the deal adds nothing and that
  // opened cards add one apiece.
  const int counter = h.player().numberCardShipBuy;
  WinAndCollect(h);
  auto* popup = Popup<PopupChooseHiddenCard>();
  ASSERT_TRUE(popup->isShowing());
  // The prompt to choose serves as the signal that cards can be pressed; it shows again after an
  // advertisement has paid for another pick.
  ASSERT_TRUE(h.StepUntil([&] { return Shown(popup->textChooseShip.Get()); }, 10.0f))
      << "dealt, shown and shuffled";
  EXPECT_EQ(h.player().numberCardShipBuy, counter) << "dealing counts nothing";
  const int dealt = popup->DealtCount();
  ASSERT_GE(dealt, 3);
  // Opens the first visible card that still lies face down, where `k` is the number of cards
  // opened so far including this one. It waits until the card has turned and the counter stands at
  // `counter + k`, so a second pick must bring the total to exactly two above the start.
  auto pick = [&](int k) {
    for (const auto& card : popup->listShipCollectibleCard)
      if (ShipCollectibleCard* c = card.Get(); c && Shown(c) && !c->isFaceUp) {
        const int ship = c->shipId;
        // A copy and not a reference: it has to keep the state from before the press, because the
        // record changes once the card opens.
        const ShipCollectibleData before = h.player().ShipDataFromId(ship);
        EXPECT_TRUE(h.screen().Press(c->button.Get()));
        EXPECT_TRUE(
            h.StepUntil([&] { return c->isFaceUp && h.player().numberCardShipBuy == counter + k; }, 5.0f));
        ShipCollectibleData after = before;
        // The expected level comes from applying the game's own card rule to the copy, so the
        // check holds for whichever ship the shuffle put there.
        after.AddProgressCard();
        EXPECT_EQ(h.player().ShipDataFromId(ship).level, after.level) << "pick " << k;
        return;
      }
    // Reached when no card qualified. ADD_FAILURE marks the test as failed but does not stop it,
    // so the steps after the pick still run.
    ADD_FAILURE() << "no card left to pick";
  };
  pick(1);
  ASSERT_TRUE(h.StepUntil([&] { return Shown(popup->buttonOpen1More.Get()); }, 5.0f));
  EXPECT_TRUE(Shown(popup->buttonNoThanks.Get()));
  EXPECT_FALSE(Shown(popup->buttonClaim.Get()));
  // False after the free pick and true once the advertisement has paid, so the flag tells the two
  // kinds of pick apart.
  EXPECT_FALSE(popup->IsCardWatchAds());
  ASSERT_TRUE(h.screen().Press(popup->buttonOpen1More.Get()));
  ASSERT_TRUE(h.StepUntil([&] { return Shown(popup->textChooseShip.Get()); }, 5.0f))
      << "the advertisement paid";
  EXPECT_TRUE(popup->IsCardWatchAds());
  pick(2);
  // Whether another card can still be opened decides which button closes the round, so either is
  // accepted.
  ASSERT_TRUE(h.StepUntil(
      [&] { return Shown(popup->buttonNoThanks.Get()) || Shown(popup->buttonClaim.Get()); }, 5.0f));
  // The second press happens only if the first one fails, so a round is never closed twice.
  ASSERT_TRUE(h.screen().Press(popup->buttonNoThanks.Get()) || h.screen().Press(popup->buttonClaim.Get()));
  // A picked ship may bring up keep or switch; keeping the old one ends the popup without changing
  // the ship sailed.
  if (popup->isShowing()) ASSERT_TRUE(PressWhenShown(h, popup->buttonUseOld.Get()));
  EXPECT_FALSE(popup->isShowing());
  EXPECT_EQ(h.Count(GP::HYBRID_COLLECT_CARD_DONE), 1);
  EXPECT_EQ(h.player().numberCardShipBuy, counter + 2) << "one per opened card";
}

TEST(CollectionFlow, TheShipProgressPanelShowsEachUpgradeAndTheNewShip) {
  GameHarness h(Mode(100000.0f, [](Tarsk::Game& g) {
    g.isSimpleShipProgress = true;
    g.isUpgradeByAds = true;
  }));
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f));
  h.screen().TapToPlay();
  ASSERT_TRUE(h.StepUntil([&] { return h.ally() && h.ally()->IsCanFire(); }, 10.0f));
  // The pointer is held under another type, so the cast doubles as a check: it gives null if the
  // panel is not a ShipProgress, and the test stops before using it.
  auto* panel = dynamic_cast<ShipProgress*>(BaseController::UI()->shipProgress.Get());
  ASSERT_NE(panel, nullptr);
  const int total = h.player().GetAllUpgradeCount();
  UIBottomButton* bar = BaseController::UI()->uiBottomButton.Get();
  const UpgradeButton* hp = bar->upgradeHP.Get();
  ASSERT_TRUE(PressWhenShown(h, hp->button.Get()));
  EXPECT_EQ(h.player().GetAllUpgradeCount(), total + 1);
  ASSERT_TRUE(Shown(panel));
  // Noted while the panel still shows this upgrade, because claiming closes it and the flag
  // decides what to expect afterwards.
  const bool unlock = panel->isUnlockNewShip;
  ASSERT_TRUE(PressWhenShown(h, panel->btnClaim.Get()));
  EXPECT_FALSE(Shown(panel));
  if (unlock) EXPECT_TRUE(h.StepUntilEvent(GP::ALLY_NEW_SHIP, 5.0f));
  // The ship's level follows from the number of upgrades of all kinds taken together: starting
  // from none, it is the level the config gives for one upgrade.
  EXPECT_EQ(h.player().shipLevel, SimpleProgressConfig::GetLevelShip(total + 1));
  // The ship sailed is the panel's: a new player's first upgrade reaches the brig.
  ASSERT_EQ(total, 0);
  // A new ship replaces the old object, so the test waits until the ally can fire again and
  // fetches it anew before reading its name.
  ASSERT_TRUE(h.StepUntil([&] { return h.ally() && h.ally()->IsCanFire(); }, 10.0f));
  EXPECT_NE(h.ally()->gameObject()->name().find("brig_01"), std::string::npos)
      << h.ally()->gameObject()->name();
  EXPECT_EQ(panel->textName->text, "Brig");
}

TEST(CollectionFlow, ChooseOneUpgradesGiveTheCardTheyWerePaidFor) {
  struct Case {
    float gold;
    bool takeAds;
  };
  // The cases cover gold with the normal card, gold with the advertisement card, and an offer paid
  // by advertisement because there is no gold.
  for (const Case c : {Case{100000.0f, false}, Case{100000.0f, true}, Case{0.0f, false}}) {
    GameHarness h(Mode(c.gold, [](Tarsk::Game& g) {
      g.isUpgradeChooseOne = true;
      g.isUpgradeByAds = true;
    }));
    ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f));
    h.screen().TapToPlay();
    ASSERT_TRUE(h.StepUntil([&] { return h.ally() && h.ally()->IsCanFire(); }, 10.0f));
    UIBottomButton* bar = BaseController::UI()->uiBottomButton.Get();
    // Read before the purchase, as buying may change the price for the next card; the check below
    // needs the one actually paid.
    const int price = h.player().buyCard.price;
    const bool byGold = c.gold > 0.0f;
    ASSERT_TRUE(h.screen().Press((byGold ? bar->upgradeRandom : bar->upgradeRandomWithAds)->button.Get()));
    auto* popup = Popup<PopupBuyCard>();
    ASSERT_TRUE(h.StepUntil([&] { return popup->isShowing(); }, 5.0f)) << "the paid offer opens";
    EXPECT_FLOAT_EQ(h.player().gold.floatValue, byGold ? c.gold - static_cast<float>(price) : 0.0f);
    // The offer is noted before the claim, since the popup closes afterwards. The levels are read
    // next, after the payment, so a rise found later must come from the card itself.
    const UpgradeCardOffer offer = c.takeAds ? popup->WatchAdsOffer() : popup->NormalOffer();
    const int attack = h.player().upgradeAttack.level;
    const int hp = h.player().upgradeHP.level;
    ASSERT_TRUE(PressWhenShown(h, (c.takeAds ? popup->buttonClaimWatchAds : popup->buttonClaimNormal).Get()));
    ASSERT_TRUE(h.StepUntil([&] { return !popup->isShowing(); }, 5.0f));
    const bool isAttack = offer.type == UpgradeType::Attack;
    // The offered kind rises by the card's own amount and the other stays as it was: an attack
    // card worth 2 takes attack from 3 to 5 and leaves health alone.
    EXPECT_EQ(h.player().upgradeAttack.level, attack + (isAttack ? offer.levelAdd : 0));
    EXPECT_EQ(h.player().upgradeHP.level, hp + (isAttack ? 0 : offer.levelAdd));
    // Besides the player's record, the ship already in battle must carry the new attack, without
    // waiting for the next level.
    EXPECT_EQ(h.ally()->damage, h.player().CurrentShipAttack()) << "the ship takes the new stats";
  }
}
