/*
 * Runs the game with the bot switched on and checks what it does from the events, clicks and gold
 * it leaves behind. The options built by BotAt set the level, reset the config, turn the bot on
 * and then apply the test's own flags, all before the game starts. A test then steps the harness
 * to an event and compares counts, frame numbers or the player's gold with what that moment should
 * show. Event counts run from the start of the game, so waiting for a later occurrence means
 * asking for a higher total. Prices, gold and click listeners have to be in place before the turn
 * they are meant to affect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "autoplay/auto_play_controller.hpp"
#include "data/game.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/button.hpp"
#include "ui/game_over_group.hpp"
#include "ui/ui_bottom_button.hpp"
#include "ui/ui_group.hpp"
#include "ui/upgrade_button.hpp"

using harness::GameHarness;
using GP = Tarsk::EventList::GamePlay;

namespace {

// A run with the bot at the controls from the first level on, at `level`.
GameHarness::Options BotAt(int level, std::function<void(Tarsk::Game&)> run = {}) {
  GameHarness::Options o;
  o.beforeStart = [level, run](GameHarness& h) {
    h.player().levelGame = level;
    Tarsk::EventController::RaiseEvent(GP::RESET_CONFIG);
    h.game().isAutoPlay = true;
    // The test's own change comes last so that it can override anything above, even isAutoPlay, as
    // the switched-off test does. An empty std::function throws when called, hence the check.
    if (run) run(h.game());
  };
  return o;
}

// The frame at which each click of `button` ran.
std::shared_ptr<std::vector<int>> WatchClicks(engine::Button* button) {
  // The listener and the test share ownership of the list, so it stays valid for whichever of them
  // lives longer.
  auto frames = std::make_shared<std::vector<int>>();
  button->AddListener([frames] { frames->push_back(engine::Time::frameCount()); });
  return frames;
}

Tarsk::GameOverGroup* GameOver() { return Tarsk::BaseController::UI()->GetGameOverGroup(); }

}  // namespace

TEST(AutoPlay, PlaysWholeLevelsByItselfThroughTheScreen) {
  GameHarness h(BotAt(1));
  ASSERT_TRUE(h.StepUntilEvent(GP::ALLY_SHIP_SHOOT, 60.0f));
  // The event can fire in the middle of a frame; one more full frame lets the screen settle before
  // the hints are read.
  h.StepFrame();
  const Tarsk::UIGroup* ui = Tarsk::BaseController::UI();
  for (const engine::Text* hint :
       {ui->textTapHoldToAim.Get(), ui->textDragToAim.Get(), ui->textUntapToFire.Get()})
    EXPECT_FALSE(hint->gameObject()->activeInHierarchy())
        << hint->text << ": no aiming hint once the shot is off";
  ASSERT_TRUE(h.StepUntilEvent(GP::GAMEOVER, 600.0f, 3)) << "three levels end without a touch";
  EXPECT_GE(h.Count(GP::START_NEW_TURN), 3);
  EXPECT_GE(h.Count(GP::ALLY_SHIP_SHOOT), 3);
  EXPECT_EQ(h.Count(GP::ALLY_SNIPER_ZOOM_AIM), 0) << "the bot fires the direct shot, without aiming";
  ASSERT_TRUE(h.StepUntilEvent(GP::NEW_GAME, 60.0f, 3));
}

TEST(AutoPlay, StartsTheLevelWhereverTheScreenOffersIt) {
  // With the fight button the screen takes no tap: the bot waits for the button instead.
  GameHarness h(BotAt(1, [](Tarsk::Game& g) { g.isUseBtnFight = true; }));
  // The turn has to start by the fight button first; waiting for the shot separately tells a bot
  // stuck on the start screen from one stuck in its turn.
  ASSERT_TRUE(h.StepUntilEvent(GP::START_NEW_TURN, 30.0f));
  EXPECT_TRUE(h.StepUntilEvent(GP::ALLY_SHIP_SHOOT, 30.0f));
}

TEST(AutoPlay, DoesNothingWhileSwitchedOff) {
  GameHarness h(BotAt(1, [](Tarsk::Game& g) { g.isAutoPlay = false; }));
  // A minute is twice what the fight-button test allows for a turn to start, so two zero counts
  // mean that nothing began the level.
  h.StepSeconds(60.0f);
  EXPECT_EQ(h.Count(GP::START_NEW_TURN), 0);
  EXPECT_EQ(h.Count(GP::GAMEOVER), 0);
}

TEST(AutoPlay, BuysTheCheaperUpgradeTwoFramesApartWhileTheGoldLastsThenFires) {
  GameHarness h(BotAt(3));
  auto& player = h.player();
  // Three attack upgrades' worth of gold, with health dearer than any of them.
  player.upgradeHP.price = 100000;
  int gold = 0;
  {
    // The probe is a copy: upgrading it yields the successive prices while the player's own item
    // keeps its level and price. If the prices ran 10, 12 and 14, the gold would come to 36.
    Tarsk::UpgradeItem probe = player.upgradeAttack;
    for (int i = 0; i < 3; ++i) {
      gold += probe.price;
      probe.UpgradeOne();
    }
    // After the loop the probe holds the fourth price. Health must cost more than that price and
    // the whole purse together, so attack stays the cheaper choice throughout and health can never
    // be afforded.
    ASSERT_LT(probe.price + gold, player.upgradeHP.price);
  }
  player.gold.floatValue = static_cast<float>(gold);
  auto* bar = Tarsk::BaseController::UI()->uiBottomButton.Get();
  // The listeners go on before the ally's turn begins, otherwise the first click could be missed.
  const auto attackClicks = WatchClicks(bar->upgradeAttack->button.Get());
  const auto healthClicks = WatchClicks(bar->upgradeHP->button.Get());
  const std::vector<int>& attack = *attackClicks;
  const std::vector<int>& health = *healthClicks;
  const int attackLevel = player.upgradeAttack.level;

  ASSERT_TRUE(h.StepUntilEvent(GP::READY_ALLY_AIM, 30.0f));
  const int ready = engine::Time::frameCount();
  ASSERT_TRUE(h.StepUntilEvent(GP::ALLY_SHIP_SHOOT, 10.0f));
  const int fired = engine::Time::frameCount();

  ASSERT_EQ(attack.size(), 3u);
  EXPECT_TRUE(health.empty());
  EXPECT_EQ(player.upgradeAttack.level, attackLevel + 3);
  EXPECT_FLOAT_EQ(player.gold.floatValue, 0.0f);
  EXPECT_GT(attack[0], ready);
  // The spacing is counted in frames: if the first click runs in frame 101, the others run in 103
  // and 105 and the shot leaves in 107.
  EXPECT_EQ(attack[1] - attack[0], 2);
  EXPECT_EQ(attack[2] - attack[1], 2);
  EXPECT_EQ(fired - attack[2], 2) << "out of gold: two frames, then the shot";
}

TEST(AutoPlay, KeepsUpgradingOnLaterLevels) {
  GameHarness h(BotAt(3));
  ASSERT_TRUE(h.StepUntilEvent(GP::NEW_GAME, 600.0f, 2));
  h.player().gold.floatValue = 1.0e6f;
  const int levels = h.player().upgradeAttack.level + h.player().upgradeHP.level;
  // Shots from the earlier level are already in the count, so the wait is for one more than the
  // present total; a plain wait would be met at once by an old shot.
  ASSERT_TRUE(h.StepUntilEvent(GP::ALLY_SHIP_SHOOT, 60.0f, h.Count(GP::ALLY_SHIP_SHOOT) + 1));
  EXPECT_GT(h.player().upgradeAttack.level + h.player().upgradeHP.level, levels);
}

TEST(AutoPlay, FiresWhenTheCheaperUpgradeCannotBePressed) {
  // The side cannon takes the attack button's place: pressing it would never spend the gold.
  GameHarness h(BotAt(3, [](Tarsk::Game& g) { g.isAllySideCannon = true; }));
  // Health is made as dear as the whole purse so that attack remains the cheaper upgrade, the one
  // whose button is not there to press. The short limit below catches a bot that keeps trying it.
  h.player().upgradeHP.price = 100000;
  h.player().gold.floatValue = 100000.0f;
  ASSERT_TRUE(h.StepUntilEvent(GP::READY_ALLY_AIM, 30.0f));
  EXPECT_TRUE(h.StepUntilEvent(GP::ALLY_SHIP_SHOOT, 5.0f));
}

TEST(AutoPlay, TakesTheTriplingAsOftenAsItsChanceSays) {
  struct Case {
    float chance;
    bool takesX3;
  };
  // Chances of 100 and 0 leave nothing to luck, so the payout can be checked exactly.
  for (const Case c : {Case{100.0f, true}, Case{0.0f, false}}) {
    SCOPED_TRACE(c.chance);
    GameHarness h(BotAt(3, [c](Tarsk::Game& g) {
      g.botWatchAdsX3 = c.chance;
      g.isHaveRewardx3Gameover = true;
    }));
    for (int level = 1; level <= 3; ++level) {
      ASSERT_TRUE(h.StepUntilEvent(GP::GAMEOVER, 600.0f, level));
      // Both values are read on the game-over screen, before the bot collects: the difference in
      // gold at the next NEW_GAME is then the payout alone.
      const int goldCollect = h.game().goldCollect;
      const float before = h.player().gold.floatValue;
      const bool offered = GameOver()->btnX3Reward->gameObject()->activeInHierarchy();
      // The start of the first level already counts as one NEW_GAME, so the one that follows level
      // 1 is the second.
      ASSERT_TRUE(h.StepUntilEvent(GP::NEW_GAME, 60.0f, level + 1));
      if (!offered) continue;  // nothing to triple
      const float paid = h.player().gold.floatValue - before;
      // With 40 gold to collect, the tripled payout is 120 and the plain one 40.
      EXPECT_FLOAT_EQ(paid, static_cast<float>(goldCollect) * (c.takesX3 ? 3.0f : 1.0f)) << "level " << level;
    }
  }
}

TEST(AutoPlay, ChanceIsADrawBelowThePercentage) {
  int hits = 0;
  for (int i = 0; i < 1000; ++i) {
    EXPECT_FALSE(Tarsk::AutoPlayController::Chance(0.0f));
    EXPECT_TRUE(Tarsk::AutoPlayController::Chance(100.0f));
    hits += Tarsk::AutoPlayController::Chance(30.0f) ? 1 : 0;
  }
  // A 30 percent chance gives about 300 hits in 1000 draws with a standard deviation near 14.5, so
  // the bounds lie almost seven deviations away and a fair draw practically never crosses them.
  EXPECT_GT(hits, 200);
  EXPECT_LT(hits, 400);
}
