/*
 * Checks what an upgrade card displays for a given amount of gold and ad offer, and which cards
 * the bottom bar shows for given flags. The first test passes the gold, the upgrade item and the
 * ad flag to SetData, then reads back texts, active flags and the button. The second calls
 * ShowUpgrade several times on one bar, so a call must also undo what the one before it showed or
 * hid. Each test also switches a setting in the Game record, which the fixture puts into Pool.
 */
#include "ui/upgrade_button.hpp"

#include <gtest/gtest.h>

#include "data/game.hpp"
#include "framework/pool.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/core/game_object.hpp"
#include "ui/ui_bottom_button.hpp"

using namespace Tarsk;

namespace {

class UpgradeButtonTest : public ::testing::Test {
 protected:
  UpgradeButtonTest() {
    Pool::Clear();
    game = std::make_shared<Tarsk::Game>();
    Pool::Set(game);
    auto& scene = backend.scene();
    auto* go = scene.CreateGameObject("Upgrade");
    card = go->AddComponent<UpgradeButton>();
    card->button = go->AddComponent<engine::Button>();
    auto text = [&](const char* name) {
      return scene.CreateGameObject(name, go->transform())->AddComponent<engine::Text>();
    };
    card->textLevel = text("Level");
    card->textPriceGold = text("Price");
    card->textAddValue = text("Add");
    card->textAds = text("Ads");
    card->upgradeHint = scene.CreateGameObject("Hint", go->transform());
    card->upgradeDisable = scene.CreateGameObject("Disable", go->transform());
  }
  ~UpgradeButtonTest() override { Pool::Clear(); }

  engine::HeadlessBackend backend;
  std::shared_ptr<Tarsk::Game> game;
  UpgradeButton* card = nullptr;
};

TEST_F(UpgradeButtonTest, TheButtonShowsThePriceTheAdOfferOrThatItCannotBeHad) {
  UpgradeItem item;
  item.level = 4;
  item.price = 100;
  item.valueAddPerLevel = 5.0f;
  struct Case {
    float gold;
    bool ads;
    bool free;
    bool interactable, price, adsShown, hint;
    const char* adsText;
  };
  // The price is 100 throughout. Exactly 100 gold counts as enough, so the price shows even with
  // an ad on offer. With 50 gold an ad takes the price's place; without one the price stays up and
  // the button is locked.
  const Case cases[] = {
      {150.0f, false, false, true, true, false, true, "ADS <sprite=\"ads\" index=0>"},
      {100.0f, true, false, true, true, false, true,
       "ADS <sprite=\"ads\" index=0>"},  // enough: pay with gold
      {50.0f, true, false, true, false, true, true, "ADS <sprite=\"ads\" index=0>"},
      {50.0f, true, true, true, false, true, true, "FREE <sprite=\"ads\" index=0>"},
      {50.0f, false, false, false, true, false, false, "ADS <sprite=\"ads\" index=0>"},
  };
  for (const Case& c : cases) {
    game->isAdBtnTextFree = c.free;
    EconomyItem gold;
    gold.floatValue = c.gold;
    card->SetData(gold, item, c.ads);
    SCOPED_TRACE(std::to_string(c.gold) + (c.ads ? " with ad" : " no ad"));
    EXPECT_EQ(card->button->interactable(), c.interactable);
    EXPECT_EQ(card->textPriceGold->gameObject()->activeSelf(), c.price);
    EXPECT_EQ(card->textAds->gameObject()->activeSelf(), c.adsShown);
    EXPECT_EQ(card->upgradeHint->activeSelf(), c.hint);
    // The hint and the disable object are opposites, so one of them is active in each row.
    EXPECT_EQ(card->upgradeDisable->activeSelf(), !c.hint);
    // The label is filled in even where its object is hidden, so it is compared in every row; only
    // isAdBtnTextFree changes the wording.
    EXPECT_EQ(card->textAds->text, c.adsText);
    EXPECT_EQ(card->textLevel->text, "LEVEL 4");
    EXPECT_EQ(card->textPriceGold->text, "100 <sprite=\"coin\" index=0>");
    // The float 5.0 must appear without decimals.
    EXPECT_EQ(card->textAddValue->text, "+5");
  }
}

TEST_F(UpgradeButtonTest, ASideCannonOnOfferTakesTheAttackButtonsPlace) {
  auto& scene = backend.scene();
  auto* bar = scene.CreateGameObject("Bar")->AddComponent<UIBottomButton>();
  auto make = [&](const char* name) {
    auto* go = scene.CreateGameObject(name, bar->transform());
    auto* b = go->AddComponent<UpgradeButton>();
    // Only the button is set on these cards, as this test looks at nothing but which of them are
    // active.
    b->button = go->AddComponent<engine::Button>();
    return b;
  };
  bar->upgradeAttack = make("Attack");
  bar->upgradeHP = make("HP");
  bar->upgradeSideCannon = make("Side");
  bar->upgradeRandom = make("Random");
  bar->upgradeRandomWithAds = make("RandomAds");
  bar->doubleShot = make("Double");
  bar->healSkill = make("Heal");
  auto shown = [](const engine::Ref<UpgradeButton>& b) { return b->gameObject()->activeSelf(); };
  bar->ShowUpgrade(true, false, true, false);
  EXPECT_FALSE(shown(bar->upgradeAttack));
  EXPECT_TRUE(shown(bar->upgradeSideCannon));
  EXPECT_TRUE(shown(bar->upgradeHP));
  // With the third flag off again the attack card must come back, although the call before hid it.
  bar->ShowUpgrade(true, true, false, true);
  EXPECT_TRUE(shown(bar->upgradeAttack));
  EXPECT_FALSE(shown(bar->upgradeSideCannon));
  EXPECT_TRUE(shown(bar->doubleShot));
  EXPECT_TRUE(shown(bar->healSkill));
  game->isUpgradeChooseOne = true;
  // The same arguments as in the first call: with the setting on, the random card replaces attack,
  // HP and side cannon alike.
  bar->ShowUpgrade(true, false, true, false);
  EXPECT_FALSE(shown(bar->upgradeAttack) || shown(bar->upgradeHP) || shown(bar->upgradeSideCannon));
  EXPECT_TRUE(shown(bar->upgradeRandom));
}

}  // namespace
