/*
 * Drives the double-shot and heal skills and the retry after a loss through whole simulated games,
 * pressing the on-screen buttons instead of calling the skills. Each test builds its harness from
 * Level3, whose hooks edit the design configs and then the player and game state before the start.
 * It then plays up to an aiming turn or the end of the level, presses a button, and checks the
 * ship, the button bar and the event counts. The button helpers reach the UI through a global
 * accessor, so they need a live harness.
 */
#include <gtest/gtest.h>

#include "battle/camera_data.hpp"
#include "battle/hit_point.hpp"
#include "data/config/design_config.hpp"
#include "data/game.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "harness/screen_controls.hpp"
#include "harness/scripted_aimer.hpp"
#include "ui/game_over_group.hpp"
#include "ui/ui_bottom_button.hpp"
#include "ui/ui_group.hpp"
#include "ui/upgrade_button.hpp"

using harness::GameHarness;
using harness::ScriptedAimer;
using GP = Tarsk::EventList::GamePlay;

namespace {

// Level 3 with the heal skill offered, from the first aiming turn on.
GameHarness::Options Level3(std::function<void(Tarsk::DesignConfig&)> design = {}) {
  GameHarness::Options o;
  // The edit goes into all four design configs, so a test does not depend on which of them is in
  // use.
  o.configure = [design](skarrow::scene::GameContent& c) {
    if (!design) return;
    for (Tarsk::DesignConfig* d :
         {&c.config->design, &c.config->design1, &c.config->design2, &c.config->design3})
      design(*d);
  };
  // The level is in place when RESET_CONFIG goes out, while the heal flag is set after it, so no
  // handler of the event can undo it.
  o.beforeStart = [](GameHarness& h) {
    h.player().levelGame = 3;
    Tarsk::EventController::RaiseEvent(GP::RESET_CONFIG);
    h.game().isHaveHealSkill = true;
  };
  return o;
}

bool Shown(const Tarsk::UpgradeButton* b) { return b && b->gameObject()->activeInHierarchy(); }

Tarsk::UIBottomButton& Bar() { return *Tarsk::BaseController::UI()->uiBottomButton.Get(); }

// Both conditions are needed: a ship that can fire is no use to a test while the UI still ignores
// taps. The null check comes first because there may be no ally yet.
bool ReadyToAim(GameHarness& h) {
  return h.StepUntil(
      [&] {
        return h.ally() && h.ally()->IsCanFire() && Tarsk::BaseController::UI()->IsScreenInputEnabled();
      },
      30.0f);
}

}  // namespace

TEST(SkillsFlow, TheDoubleShotButtonGivesTheNextVolleyTwoBulletsOnce) {
  GameHarness h(Level3());
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f));
  h.screen().TapToPlay();
  ASSERT_TRUE(ReadyToAim(h));
  ASSERT_TRUE(Shown(Bar().doubleShot.Get())) << "a use is left";
  ASSERT_TRUE(h.screen().Press(Bar().doubleShot->button.Get()));
  EXPECT_EQ(h.ally()->bulletsPerTurn, 2);
  EXPECT_FALSE(h.ally()->skillDoubleShot->IsCanUse());
  EXPECT_FALSE(Shown(Bar().doubleShot.Get())) << "no use left: the button goes";
}

TEST(SkillsFlow, TheHealButtonBringsTheDamagedAllyBackToFullAndTheTurnGoesOn) {
  // Enemies that always hit, an ally that survives a few volleys.
  GameHarness h(Level3([](Tarsk::DesignConfig& d) {
    d.enemyMissRatio = 0.0f;
    d.allyHitPoint.baseValue = 400.0f;
  }));
  ScriptedAimer aimer(h, glm::vec2(0.0f, -45.0f));  // into the water: the level goes on
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f));
  h.screen().TapToPlay();
  ASSERT_TRUE(ReadyToAim(h));
  EXPECT_FALSE(Shown(Bar().healSkill.Get())) << "nothing to heal yet";
  ASSERT_TRUE(aimer.PlayTurn());
  ASSERT_TRUE(ReadyToAim(h));
  // A reference to the ship's own component, not a copy, so the wait further down sees hp rise.
  const Tarsk::HitPoint& hp = *h.ally()->hitPoint.Get();
  ASSERT_LT(hp.hp, hp.maxHP) << "the enemy's volley landed";
  ASSERT_TRUE(Shown(Bar().healSkill.Get()));

  // Counted before the press, because the heal brings on a new turn: with 2 turns begun so far,
  // the wait below needs the third.
  const int turns = h.Count(GP::START_NEW_TURN);
  ASSERT_TRUE(h.screen().Press(Bar().healSkill->button.Get()));
  EXPECT_FALSE(Shown(Bar().healSkill.Get()));
  EXPECT_FALSE(Tarsk::BaseController::UI()->IsScreenInputEnabled())
      << "no aiming while the camera pulls back";
  ASSERT_TRUE(h.StepUntil([&] { return hp.hp == hp.maxHP; }, 10.0f));
  ASSERT_TRUE(h.StepUntilEvent(GP::START_NEW_TURN, 10.0f, turns + 1));
  EXPECT_FALSE(h.ally()->skillFullHeal->isActive);
  EXPECT_FALSE(h.ally()->skillFullHeal->IsCanUse());
}

TEST(SkillsFlow, RetryAfterALossCollectsTheLoseShareAndReplaysTheLevel) {
  GameHarness h(Level3([](Tarsk::DesignConfig& d) {
    // Enemies that never miss against 4 hit points, with nothing added per level, sink the ally,
    // while its own shots go into the water: the level can only be lost.
    d.enemyMissRatio = 0.0f;
    d.allyHitPoint.baseValue = 4.0f;
    d.allyHitPoint.valueAddPerLevel = 0.0f;
  }));
  ScriptedAimer wild(h, glm::vec2(0.0f, -45.0f));
  const auto won = wild.PlayLevel();
  ASSERT_TRUE(won.has_value());
  ASSERT_FALSE(*won);
  const Tarsk::GameOverGroup* screen = Tarsk::BaseController::UI()->GetGameOverGroup();
  ASSERT_TRUE(h.StepUntil([&] { return screen->btnRetry->gameObject()->activeInHierarchy(); }, 5.0f));
  // Read before the press, since retrying pays out the share and starts a new game. With 100 gold
  // and a share of 12, the player must hold 112 afterwards.
  const float gold = h.player().gold.floatValue;
  const int share = h.game().goldCollect;
  const int level = h.player().levelGame;
  ASSERT_TRUE(h.screen().Press(screen->btnRetry.Get()));
  // The first NEW_GAME belongs to the level just lost, so the replay is the second.
  ASSERT_TRUE(h.StepUntilEvent(GP::NEW_GAME, 10.0f, 2));
  EXPECT_FLOAT_EQ(h.player().gold.floatValue, gold + static_cast<float>(share));
  EXPECT_EQ(h.player().levelGame, level) << "the same level again";
}
