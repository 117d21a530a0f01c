/*
 * Checks the choose-one upgrades: a card bought with gold, one earned by an advertisement when the
 * gold is short, and the levels a chosen card adds. ChooseOne carries each test to the first
 * aiming turn with a given amount of gold, and the test then presses a card or calls the UI
 * controller and compares the player's levels and gold with those read before.
 */
#include <gtest/gtest.h>

#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "harness/screen_controls.hpp"
#include "ui/ui_bottom_button.hpp"
#include "ui/ui_controller.hpp"
#include "ui/ui_group.hpp"
#include "ui/upgrade_button.hpp"

using harness::GameHarness;
using GP = Tarsk::EventList::GamePlay;

namespace {

// Choose-one upgrades at `level`, up to the first aiming turn.
struct ChooseOne {
  // The gold is set before the tap to play, so the cards of the first aiming turn are offered for
  // that amount.
  explicit ChooseOne(float gold) : h(Options()) {
    h.player().gold.floatValue = gold;
    // EXPECT instead of ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor. After a failure here the test body still runs.
    EXPECT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f));
    h.screen().TapToPlay();
    EXPECT_TRUE(h.StepUntil([&] { return h.ally() && h.ally()->IsCanFire(); }, 10.0f));
    bar = Tarsk::BaseController::UI()->uiBottomButton.Get();
  }
  // Static, because it is called while h is still being initialised. The two flags follow
  // RESET_CONFIG, so its handlers cannot undo them.
  static GameHarness::Options Options() {
    GameHarness::Options o;
    o.beforeStart = [](GameHarness& g) {
      g.player().levelGame = 3;
      Tarsk::EventController::RaiseEvent(GP::RESET_CONFIG);
      g.game().isUpgradeChooseOne = true;
      g.game().isUpgradeByAds = true;
    };
    return o;
  }
  static bool Shown(const Tarsk::UpgradeButton* b) { return b && b->gameObject()->activeInHierarchy(); }
  GameHarness h;
  // Points into the scene of h, so it is of use only as long as this object lives.
  Tarsk::UIBottomButton* bar = nullptr;
};

}  // namespace

TEST(UpgradeCards, TheRandomUpgradeIsBoughtWithGold) {
  ChooseOne run(100000.0f);
  ASSERT_TRUE(ChooseOne::Shown(run.bar->upgradeRandom.Get()));
  EXPECT_FALSE(ChooseOne::Shown(run.bar->upgradeRandomWithAds.Get()));
  EXPECT_FALSE(ChooseOne::Shown(run.bar->upgradeAttack.Get()))
      << "the cards take the place of the plain upgrades";
  const int level = run.h.player().buyCard.level;
  // Read before the press, since the purchase raises the level and the price may change with it.
  const int price = run.h.player().buyCard.price;
  ASSERT_TRUE(run.h.screen().Press(run.bar->upgradeRandom->button.Get()));
  EXPECT_EQ(run.h.player().buyCard.level, level + 1);
  EXPECT_FLOAT_EQ(run.h.player().gold.floatValue, 100000.0f - static_cast<float>(price));
}

TEST(UpgradeCards, WithoutTheGoldTheCardComesByAdvertisementOnce) {
  ChooseOne run(0.0f);
  ASSERT_TRUE(run.h.game().isCanBuyUpgradeByAds) << "offered above level 1";
  ASSERT_TRUE(ChooseOne::Shown(run.bar->upgradeRandomWithAds.Get()));
  EXPECT_FALSE(ChooseOne::Shown(run.bar->upgradeRandom.Get()));
  const int level = run.h.player().buyCard.level;
  ASSERT_TRUE(run.h.screen().Press(run.bar->upgradeRandomWithAds->button.Get()));
  // The reward need not arrive within the press itself, so two frames pass before the level is
  // read.
  run.h.StepFrames(2);
  EXPECT_EQ(run.h.player().buyCard.level, level + 1);
  EXPECT_FLOAT_EQ(run.h.player().gold.floatValue, 0.0f);
  EXPECT_FALSE(run.h.game().isCanBuyUpgradeByAds);
  EXPECT_TRUE(ChooseOne::Shown(run.bar->upgradeRandom.Get()))
      << "no advertisement left: the plain card shows";
}

TEST(UpgradeCards, AChosenCardRaisesItsTrackForNoGold) {
  ChooseOne run(50.0f);
  auto* ui = Tarsk::Controllers::Get<Tarsk::UIController>();
  const int attack = run.h.player().upgradeAttack.level;
  const int hp = run.h.player().upgradeHP.level;
  const int damage = run.h.ally()->damage;
  ui->UpgradeDataChooseOne(Tarsk::UpgradeType::Attack, 3);
  EXPECT_EQ(run.h.player().upgradeAttack.level, attack + 3);
  EXPECT_EQ(run.h.ally()->damage, run.h.player().CurrentShipAttack());
  // Needed beside the equality above, which would also hold if neither the player's attack nor the
  // ship had changed.
  EXPECT_GT(run.h.ally()->damage, damage);
  ui->UpgradeDataChooseOne(Tarsk::UpgradeType::Hp, 0);
  EXPECT_EQ(run.h.player().upgradeHP.level, hp) << "no levels, no change";
  EXPECT_FLOAT_EQ(run.h.player().gold.floatValue, 50.0f);
}
