/*
 * Builds collection cards and upgrade offers by hand in a headless scene, wiring up the child
 * objects and references they need, and checks what they display. Catalogue numbers come from the
 * collection fixture, so expected texts can be worked out from its base values and increases.
 * Animated paths are followed by stepping virtual time and reading state between steps, with
 * callbacks marking the end. The last test leaves display aside and samples the random offers to
 * compare them with their odds.
 */
#include <string>

#include "collection/card_choose.hpp"
#include "collection/popup_buy_card.hpp"
#include "collection/ship_collectible_card.hpp"
#include "collection/ship_collectible_icon.hpp"
#include "collection/ship_progress_stat.hpp"
#include "collection_fixture.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

using collection_test::CollectionFixture;
using namespace Tarsk;

namespace {

class CardViews : public CollectionFixture {
 protected:
  engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
    // Without a parent the object is created at the root of the scene.
    engine::GameObject* go = backend.scene().CreateGameObject(name, parent ? parent->transform() : nullptr);
    go->AddComponent<engine::RectTransform>();
    return go;
  }
  engine::Text* TextOn(const std::string& name, engine::GameObject* parent) {
    return Make(name, parent)->AddComponent<engine::Text>();
  }
  // Puts a complete stat row under the parent: value, gain text, background and highlight. The
  // card's level-up writes to these, so a test that shows stats needs all of them wired.
  ShipProgressStat* Stat(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* go = Make(name, parent);
    auto* stat = go->AddComponent<ShipProgressStat>();
    stat->textStat = TextOn("Value", go);
    stat->textUpgrade = TextOn("Up", go);
    stat->imgBG = go->AddComponent<engine::Image>();
    stat->imgBGEffect = Make("Glow", go)->AddComponent<engine::Image>();
    stat->imgBGEffect->gameObject()->SetActive(false);  // the highlight starts hidden, as on screen
    return stat;
  }
  // A full card: both faces, the bar, the badge, three ship pictures and the stat panel.
  ShipCollectibleCard* Card() {
    engine::GameObject* go = Make("Card");
    // The home position is away from the origin, so a card that came back to zero instead of to
    // its place would be noticed.
    go->GetComponent<engine::RectTransform>()->anchoredPosition = {100.0f, 50.0f};
    auto* card = go->AddComponent<ShipCollectibleCard>();
    card->faceUp = Make("FaceUp", go);
    card->faceDown = Make("FaceDown", go);
    card->infoBG = card->faceUp->AddComponent<engine::Image>();
    card->cardBack = card->faceDown->AddComponent<engine::Image>();
    card->infoCountFill = Make("Fill", card->faceUp.Get())->AddComponent<engine::Image>();
    card->infoCountText = TextOn("Count", card->faceUp.Get());
    card->infoShipName = TextOn("Name", card->faceUp.Get());
    engine::GameObject* badge = Make("Badge", card->faceUp.Get());
    card->infoStarText = TextOn("Star", badge);
    card->effectGlow = Make("Glow", go)->AddComponent<engine::Image>();
    card->effectStarBG = Make("StarBG", go)->AddComponent<engine::Image>();
    card->effectNewCard = Make("New", go);
    card->effectSelect = Make("Select", go);
    engine::GameObject* icons = Make("Icons", card->faceUp.Get());
    // The pictures exist before ShipCollectibleIcon is added, and it is handed no list here. The
    // tests later find them through ListIcon, with Ship1 at index 0.
    for (int i = 1; i <= 3; ++i) Make("Ship" + std::to_string(i), icons);
    card->shipCollectibleIcon = icons->AddComponent<ShipCollectibleIcon>();
    card->haveStatInfoPanel = true;
    card->statAttack = Stat("Attack", card->faceUp.Get());
    card->statHp = Stat("Hp", card->faceUp.Get());
    card->statSideCannon = Stat("Side", card->faceUp.Get());
    return card;
  }
  static ShipCollectibleData Record(int id, int level, int progress, int cannons = 0) {
    ShipCollectibleData d;
    d.id = id;
    d.level = level;
    d.progressCount = progress;
    d.currentSideCannon = cannons;
    return d;
  }
  // Reads the value text only; the gain is in textUpgrade.
  static std::string Shown(const engine::Ref<ShipProgressStat>& s) { return s->textStat->text; }
};

}  // namespace

TEST_F(CardViews, AnUnownedShipShowsItsBackUntilDealtUp) {
  ShipCollectibleCard* card = Card();
  card->SetShipById(3);
  // The catalogue name is "Ship 3"; the card shows it in capitals.
  EXPECT_EQ(card->infoShipName->text, "SHIP 3");
  // Level 0 stands for a ship not owned, which is why the card goes face down.
  card->SetShipInfo(0, 0, 1);
  EXPECT_FALSE(card->isFaceUp);
  EXPECT_FALSE(card->faceUp->activeSelf());
  int faceUps = 0;
  bool done = false;
  card->onFaceUp = [&] { faceUps += 1; };
  card->OpenCard([&] { done = true; });
  EXPECT_FALSE(card->isFaceUp) << "dealt face down";
  EXPECT_FLOAT_EQ(card->rect()->anchoredPosition.y, 50.0f - 1000.0f) << "from below the screen";
  // This stops at 0.7 s, just before the middle of the flip. The next 0.1 s crosses it, and by 1.1
  // s the card must be open and the callback run.
  backend.StepSeconds(0.3f + 0.3f + 0.1f);
  EXPECT_FALSE(card->isFaceUp) << "still squeezing";
  backend.StepSeconds(0.1f);
  EXPECT_TRUE(card->isFaceUp) << "turned up in the middle of the flip";
  EXPECT_EQ(faceUps, 1);
  backend.StepSeconds(0.3f);
  EXPECT_TRUE(done);
  // The flip squeezes the card sideways, so its width has to be back at full scale when it ends.
  EXPECT_FLOAT_EQ(card->transform()->localScale().x, 1.0f);
  card->SetShipInfo(0, 0, 1);
  EXPECT_FALSE(card->isFaceUp) << "a later level 0 turns it down again";
}

TEST_F(CardViews, DealingToAnEndPositionKeepsTheHomeHeight) {
  ShipCollectibleCard* card = Card();
  // The x of the end position is used and its y of 999 is ignored, the card settling at its home
  // height of 50. An empty callback is accepted.
  card->OpenCard({}, engine::Vector2(-300.0f, 999.0f));
  backend.StepSeconds(2.0f);
  EXPECT_FLOAT_EQ(card->rect()->anchoredPosition.x, -300.0f);
  EXPECT_FLOAT_EQ(card->rect()->anchoredPosition.y, 50.0f);
}

TEST_F(CardViews, ShipInfoAndStats) {
  ShipCollectibleCard* card = Card();
  card->SetShipById(5);  // 3 pictures: id 5 shows the last
  EXPECT_TRUE(card->shipCollectibleIcon->ListIcon()[2]->activeSelf());
  EXPECT_FALSE(card->shipCollectibleIcon->ListIcon()[0]->activeSelf());
  card->SetShipInfo(Record(5, 3, 1));  // level 4 needs floor(4 / 20) + 2 = 2 cards
  EXPECT_EQ(card->infoStarText->text, "3");
  EXPECT_EQ(card->infoCountText->text, "1 / 2");
  // One card of the two needed fills half the bar.
  EXPECT_FLOAT_EQ(card->infoCountFill->fillAmount, 0.5f);
  EXPECT_TRUE(card->isFaceUp);
  // Ship 3 at level 2: attack 30 + 5, hp 300 + 50; two side cannons at most.
  card->SetShipStatInfo(Record(3, 2, 0, 1));
  EXPECT_EQ(Shown(card->statAttack), "35");
  EXPECT_EQ(Shown(card->statHp), "350");
  EXPECT_EQ(Shown(card->statSideCannon), "1/2");
  card->SetShipStatInfo(Record(1, 1, 0));  // ship 1 takes no side cannon
  // The catalogue gives ships below id 3 a maxSideGun of 0, and the text then drops the "/max"
  // part.
  EXPECT_EQ(Shown(card->statSideCannon), "0");
}

TEST_F(CardViews, TheFirstCardOfANewShipShowsAtOnce) {
  ShipCollectibleCard* card = Card();
  card->SetShipById(4);
  bool done = false;
  const int tweens = engine::tween::ActiveCount();
  // Going from level 0 to 1 skips the animation: the callback runs inside this call, before a
  // frame is stepped. Callers must have whatever the callback uses ready beforehand.
  card->ShowEffectUpgrade(Record(4, 0, 0), Record(4, 1, 0), false, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_FALSE(card->IsShowEffectUpgrade());
  EXPECT_TRUE(card->effectNewCard->activeSelf());
  EXPECT_EQ(card->infoStarText->text, "1");
  // Compared with the count taken just before the call, so tweens already running would not upset
  // the check.
  EXPECT_EQ(engine::tween::ActiveCount(), tweens) << "no tween runs";
}

TEST_F(CardViews, ACardBelowTheNextLevelOnlyFillsTheBar) {
  ShipCollectibleCard* card = Card();
  card->SetShipById(3);
  bool done = false;
  // Level 3 needs 2 cards: one of them fills the bar halfway.
  card->ShowEffectUpgrade(Record(3, 3, 0), Record(3, 3, 1), true, [&] { done = true; });
  EXPECT_TRUE(card->IsShowEffectUpgrade());
  backend.StepSeconds(0.5f);
  // The bar is on its way from 0 to 0.5. The wide bounds only ask that it has started and not
  // arrived, so they do not depend on the exact easing.
  EXPECT_GT(card->infoCountFill->fillAmount, 0.05f);
  EXPECT_LT(card->infoCountFill->fillAmount, 0.45f);
  // 1.1 s have now passed, enough for the fill to finish and the callback to run.
  backend.StepSeconds(0.6f);
  EXPECT_TRUE(done);
  EXPECT_FALSE(card->IsShowEffectUpgrade());
  EXPECT_FLOAT_EQ(card->infoCountFill->fillAmount, 0.5f);
  EXPECT_EQ(Shown(card->statAttack), "40") << "no level, no count: attack 30 + 2 x 5 as before";
}

TEST_F(CardViews, ALevelUpCountsTheStatsAndTheSideCannonOnlyWhenAsked) {
  for (bool sideCannon : {false, true}) {
    // A fresh card per round, because the first level-up leaves gain texts and highlights behind
    // that would hide a failure in the second.
    ShipCollectibleCard* card = Card();
    card->SetShipById(3);
    bool done = false;
    // Level 1 -> 2 with one card: attack 30 -> 35, hp 300 -> 350.
    card->ShowEffectUpgrade(Record(3, 1, 0, 0), Record(3, 2, 0, 0), sideCannon, [&] { done = true; });
    backend.StepSeconds(5.0f);
    // The texts below are final only once the callback has run, so there is no use in reading them
    // if it has not.
    ASSERT_TRUE(done) << sideCannon;
    EXPECT_EQ(card->infoStarText->text, "2");
    EXPECT_EQ(Shown(card->statAttack), "35");
    EXPECT_EQ(card->statAttack->textUpgrade->text, "+ 5");
    EXPECT_EQ(Shown(card->statHp), "350");
    EXPECT_EQ(card->statHp->textUpgrade->text, "+ 50");
    // Both records carry 0 side cannons. The flag alone makes the card count from 0/2 to 1/2 and
    // leave that row's highlight lit.
    EXPECT_EQ(Shown(card->statSideCannon), sideCannon ? "1/2" : "0/2");
    EXPECT_EQ(card->statSideCannon->imgBGEffect->gameObject()->activeSelf(), sideCannon);
  }
}

TEST_F(CardViews, AnUpgradeCardShowsItsTypeAndGain) {
  player->upgradeAttack.floatValue = 42.0f;
  player->upgradeAttack.valueAddPerLevel = 2.5f;
  player->upgradeHP.floatValue = 300.0f;
  player->upgradeHP.valueAddPerLevel = 20.0f;
  config->gameResources.iconAtk = "atk";
  config->gameResources.iconHp = "hp";
  engine::GameObject* go = Make("Choice");
  auto* card = go->AddComponent<CardChoose>();
  card->textUpgradeType = TextOn("Type", go);
  card->textUpgradeValue = TextOn("Value", go);
  card->iconUpgradeType = Make("Icon", go)->AddComponent<engine::Image>();
  // The gain is the value per level times the levels on the card: 2.5 x 2 = 5 here, and 20 x 3 =
  // 60 for the health card below. The current value stands in front, without the gain added.
  card->SetCardData(UpgradeType::Attack, 2);
  EXPECT_EQ(card->textUpgradeType->text, "ATK");
  EXPECT_EQ(card->textUpgradeValue->text, "42 <color=\"green\">+5</color>");
  EXPECT_EQ(card->iconUpgradeType->sprite, "atk");
  card->SetCardData(UpgradeType::SideCannon, 3);
  EXPECT_EQ(card->textUpgradeType->text, "HP") << "any type but attack reads as health";
  EXPECT_EQ(card->textUpgradeValue->text, "300 <color=\"green\">+60</color>");
  EXPECT_EQ(card->iconUpgradeType->sprite, "hp");
  EXPECT_EQ(card->levelAdd, 3);
}

TEST_F(CardViews, UpgradeOffersFollowTheirOdds) {
  engine::GameObject* go = Make("PopupBuyCard");
  auto* popup = go->AddComponent<PopupBuyCard>();
  popup->cardChooseNormal = Make("Normal", go)->AddComponent<CardChoose>();
  popup->cardChooseWatchAds = Make("Ads", go)->AddComponent<CardChoose>();
  // Indexed by levelAdd, so slot 0 stays unused.
  int levels[4] = {};
  constexpr int kOffers = 20000;
  for (int i = 0; i < kOffers; ++i) {
    popup->SetCardDataRandom();
    const UpgradeCardOffer normal = popup->NormalOffer();
    const UpgradeCardOffer ads = popup->WatchAdsOffer();
    ASSERT_EQ(normal.levelAdd, 1);
    ASSERT_TRUE(normal.type == UpgradeType::Attack || normal.type == UpgradeType::Hp);
    // Has to stay ahead of the counting line: it leaves the test on a value outside 1 to 3, which
    // could otherwise index past levels.
    ASSERT_TRUE(ads.levelAdd >= 1 && ads.levelAdd <= 3);
    // Offers of two or three levels may share the normal card's type, since they still differ from
    // it in size.
    if (ads.levelAdd == 1) ASSERT_NE(ads.type, normal.type) << "a one-level ad card is always the other type";
    levels[ads.levelAdd] += 1;
  }
  // At 20000 offers the standard deviation of a 0.6 share is about 0.0035, so 0.015 allows a
  // little over four of them. Fewer offers would need a wider tolerance.
  EXPECT_NEAR(levels[1] / static_cast<double>(kOffers), 0.6, 0.015);
  EXPECT_NEAR(levels[2] / static_cast<double>(kOffers), 0.3, 0.015);
  EXPECT_NEAR(levels[3] / static_cast<double>(kOffers), 0.1, 0.015);
}
