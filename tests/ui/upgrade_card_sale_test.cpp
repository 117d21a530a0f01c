// The random upgrade is paid for the cards of its popup: without the popup nothing is taken,
// with it the gold or the advertisement opens the offer and the chosen card is what is given.

#include <gtest/gtest.h>

#include <memory>

#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/base_behaviour.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/pool.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/core/game_object.hpp"
#include "platform/log/log.hpp"
#include "ui/i_popup_buy_card.hpp"
#include "ui/popup/base_popup.hpp"
#include "ui/popup/group_popup.hpp"
#include "ui/ui_controller.hpp"
#include "ui/ui_group.hpp"

using namespace Tarsk;
using GP = EventList::GamePlay;

namespace {

// An upgrade-card popup with a fixed offer.
class OfferPopup : public BasePopup, public IPopupBuyCard {
  ENGINE_COMPONENT(OfferPopup)
 public:
  int shown = 0;
  void ShowBuyCard() override { shown += 1; }
  // The two offers differ in both type and amount, so giving the wrong one would show up in the
  // levels: HP by 1 here, attack by 3 for the advertisement.
  UpgradeCardOffer NormalOffer() const override { return {UpgradeType::Hp, 1}; }
  UpgradeCardOffer WatchAdsOffer() const override { return {UpgradeType::Attack, 3}; }
};

// Builds a controller, a root UI group and an empty popup group around a player with 1000 gold and
// a card priced at 120. Pool, Controllers and the find cache are static and are emptied before the
// objects are made. The offer popup is left out, so a test that needs it calls AddPopup first.
class UpgradeCardSale : public ::testing::Test {
 protected:
  UpgradeCardSale() {
    engine::Log::SetConsoleEcho(false);
    Pool::Clear();
    Controllers::Clear();
    BaseBehaviour::ClearFindCache();
    game = std::make_shared<Tarsk::Game>();
    player = std::make_shared<PlayerSecret>();
    player->gold.floatValue = 1000.0f;
    player->buyCard.price = 120;
    player->buyCard.level = 1;
    game->isCanBuyUpgradeByAds = true;
    Pool::Set(game);
    Pool::Set(player);
    engine::GameObject* root = backend.scene().CreateGameObject("UIGroup");
    ui = root->AddComponent<UIGroup>();
    ui->LocateGroup();
    popups = backend.scene().CreateGameObject("GroupPopup", root->transform());
    popups->AddComponent<GroupPopup>();
    controller = backend.scene().CreateGameObject("UIController")->AddComponent<UIController>();
  }
  ~UpgradeCardSale() override {
    Pool::Clear();
    Controllers::Clear();
  }
  OfferPopup* AddPopup() {
    engine::GameObject* go = backend.scene().CreateGameObject("PopupBuyCard", popups->transform());
    // Hidden before the component is added, so the popup joins the group inactive.
    go->SetActive(false);
    return go->AddComponent<OfferPopup>();
  }

  engine::HeadlessBackend backend;
  std::shared_ptr<Tarsk::Game> game;
  std::shared_ptr<PlayerSecret> player;
  UIGroup* ui = nullptr;
  engine::GameObject* popups = nullptr;
  UIController* controller = nullptr;
};

}  // namespace

TEST_F(UpgradeCardSale, WithoutItsPopupTheRandomUpgradeTakesNothing) {
  // The argument picks the means of payment: true pays with gold, false with the advertisement.
  // Both must leave the player's record as it was when there is no popup to open.
  controller->OnBuyCard(true);
  EXPECT_FLOAT_EQ(player->gold.floatValue, 1000.0f);
  EXPECT_EQ(player->buyCard.level, 1);
  controller->OnBuyCard(false);
  EXPECT_TRUE(game->isCanBuyUpgradeByAds) << "the advertisement offer is not used up";
  EXPECT_EQ(player->buyCard.level, 1);
}

TEST_F(UpgradeCardSale, GoldOrAnAdvertisementOpensTheOfferAndTheChosenCardIsGiven) {
  OfferPopup* popup = AddPopup();
  controller->OnBuyCard(true);
  // 1000 - 120 = 880, taken when the offer opens and before a card is chosen.
  EXPECT_FLOAT_EQ(player->gold.floatValue, 880.0f);
  EXPECT_EQ(player->buyCard.level, 2);
  EXPECT_EQ(popup->shown, 1);
  // Levels are noted after the purchase, so the checks below measure only what the chosen card
  // adds, whatever the starting levels are.
  const int attack = player->upgradeAttack.level;
  const int hp = player->upgradeHP.level;
  // The event names only which card was chosen; the type and amount come from the popup's offer,
  // here attack by 3.
  controller->OnEventRaise(GP::BUY_UPGRADE_CHOOSE_ONE_WITH_ADS, {});
  EXPECT_EQ(player->upgradeAttack.level, attack + 3);
  controller->OnEventRaise(GP::BUY_UPGRADE_CHOOSE_ONE_NORMAL, {});
  EXPECT_EQ(player->upgradeHP.level, hp + 1);
  controller->OnBuyCard(false);
  // The flag was set in the fixture, so this shows that the advertisement offer is used up once
  // the popup has opened.
  EXPECT_FALSE(game->isCanBuyUpgradeByAds);
  EXPECT_EQ(popup->shown, 2);
  EXPECT_FLOAT_EQ(player->gold.floatValue, 880.0f) << "by advertisement: no gold";
  // 50 is less than even the starting price of 120. A refused purchase must neither open the popup
  // nor touch the gold.
  player->gold.floatValue = 50.0f;
  controller->OnBuyCard(true);
  EXPECT_EQ(popup->shown, 2) << "not enough gold: no offer";
  EXPECT_FLOAT_EQ(player->gold.floatValue, 50.0f);
}
