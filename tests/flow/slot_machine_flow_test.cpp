/*
 * Plays levels to a win or a loss and follows the slot machine on the game-over screen, from the
 * odds of its reel to the gold paid out. WithSlotMachine turns a SlotRun into harness options, and
 * its default odds leave a single possible outcome, so the tests can expect exact multiples of the
 * gold earned. Order matters in them: the level ends, the reel runs until SLOT_MACHINE_DONE, one
 * more frame passes, and then the gold, the text and the buttons are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "arena/slot_cell_view.hpp"
#include "arena/slot_machine.hpp"
#include "data/config/design_config.hpp"
#include "data/config/game_config.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "harness/screen_controls.hpp"
#include "harness/scripted_aimer.hpp"
#include "platform/core/game_object.hpp"
#include "ui/game_over_group.hpp"
#include "ui/ui_group.hpp"

using harness::GameHarness;
using harness::ScriptedAimer;
using GP = Tarsk::EventList::GamePlay;

namespace {

// The settings of one test. Index i of the odds stands for the multiplier i + 1, so {0, 0, 1}
// forces a tripling after a win and {0, 1, 0} a doubling after a loss. An empty `more` is skipped.
struct SlotRun {
  std::vector<int> win{0, 0, 1};
  std::vector<int> lose{0, 1, 0};
  bool newDesign = true;
  bool slot = true;
  std::function<void(GameHarness&)> more;
};

GameHarness::Options WithSlotMachine(SlotRun s) {
  GameHarness::Options o;
  // Both hooks hold their own copy of the settings, because the harness calls them after this
  // function has returned.
  o.configure = [s](skarrow::scene::GameContent& c) {
    c.config->slotMachineData.winRatio = s.win;
    c.config->slotMachineData.loseRatio = s.lose;
    for (Tarsk::DesignConfig* d :
         {&c.config->design, &c.config->design1, &c.config->design2, &c.config->design3})
      d->enemyMissRatio = 0.0f;
  };
  o.beforeStart = [s](GameHarness& h) {
    h.player().levelGame = 2;
    Tarsk::EventController::RaiseEvent(GP::RESET_CONFIG);
    h.game().isHaveSlotMachine = s.slot;
    h.game().isUseNewGameOverUI = s.newDesign;
    // Runs last, so a test can override whatever was set above.
    if (s.more) s.more(h);
  };
  return o;
}

Tarsk::GameOverGroup* Screen() { return Tarsk::BaseController::UI()->GetGameOverGroup(); }
bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
// Gives null when the group has no machine or one of another type, which Shown reads as not shown.
// MiddleRow does not check for it and needs a machine to be there.
Tarsk::SlotMachine* Machine() { return dynamic_cast<Tarsk::SlotMachine*>(Screen()->slotMachine.Get()); }

// The multiplier in the middle row of the reel's window.
int MiddleRow() {
  // Cells are placed downwards, so the middle row lies at y = -kCellHeight. With a height of 100,
  // a cell at -100 gives 0 and matches, while cells at 0 or -200 give 100 and are passed over. The
  // half unit of tolerance absorbs rounding. The result is 0 when no cell sits on the row.
  Tarsk::SlotMachine* machine = Machine();
  for (const auto& c : machine->m_Scroller->activeCells()) {
    const auto* rect = c.view->GetComponent<engine::RectTransform>();
    if (std::abs(rect->anchoredPosition.y + Tarsk::SlotMachine::kCellHeight) < 0.5f)
      return c.view->GetComponent<Tarsk::SlotCellView>()->shownMultiply();
  }
  return 0;
}

TEST(SlotMachineFlow, AWonLevelsGoldIsTripledOnceAfterTheReelStopsAndOnlyThenTheButtonsShow) {
  GameHarness h(WithSlotMachine({}));
  ScriptedAimer aimer(h, 0.0f);
  ASSERT_EQ(aimer.PlayLevel(), std::optional<bool>(true));
  const int earned = h.game().goldCollect;
  ASSERT_GT(earned, 0);
  ASSERT_TRUE(Shown(Machine())) << "the machine replaces the tripling offer";
  EXPECT_FALSE(Shown(Screen()->btnNext.Get())) << "no way on while the reel turns";
  // A false result is wanted here: with the buttons hidden there is nothing to collect with, and
  // the win panel must stay open.
  EXPECT_FALSE(h.screen().CollectGold());
  EXPECT_TRUE(Screen()->winPanel->activeSelf());
  ASSERT_TRUE(h.StepUntilEvent(GP::SLOT_MACHINE_DONE, 5.0f));
  // The wait ends on the event itself; one more frame lets the screen catch up before it is read.
  h.StepFrame();
  EXPECT_EQ(h.game().goldCollect, 3 * earned);
  EXPECT_EQ(MiddleRow(), 3);
  EXPECT_EQ(Tarsk::BaseController::UI()->textGoldCollect->text, std::to_string(3 * earned));
  EXPECT_TRUE(Tarsk::BaseController::UI()->textGoldCollect->gameObject()->activeInHierarchy());
  EXPECT_FALSE(Tarsk::BaseController::UI()->newTextGoldCollect->gameObject()->activeInHierarchy());
  ASSERT_TRUE(Shown(Screen()->btnNext.Get()));
  // Catches a multiplier applied a second time on payment: 10 gold earned must add 30, not 90.
  const float before = h.player().gold.floatValue;
  ASSERT_TRUE(h.screen().CollectGold());
  EXPECT_FLOAT_EQ(h.player().gold.floatValue, before + static_cast<float>(3 * earned))
      << "multiplied once, paid once";
  ASSERT_TRUE(h.StepUntilEvent(GP::NEW_GAME, 10.0f, 2)) << "the next level follows";
  EXPECT_EQ(h.Count(GP::SLOT_MACHINE_DONE), 1);
}

TEST(SlotMachineFlow, ALostLevelUsesTheOddsAfterALoss) {
  GameHarness::Options o = WithSlotMachine({});
  // Assigning o.configure replaces the hook, so the first one is kept and called inside the new
  // one. Without that call the odds and the enemies' aim would be lost.
  auto configure = o.configure;
  o.configure = [configure](skarrow::scene::GameContent& c) {
    configure(c);
    for (Tarsk::DesignConfig* d :
         {&c.config->design, &c.config->design1, &c.config->design2, &c.config->design3}) {
      d->allyHitPoint.baseValue = 4.0f;
      d->allyHitPoint.valueAddPerLevel = 0.0f;
    }
  };
  GameHarness h(o);
  ScriptedAimer wild(h, glm::vec2(0.0f, -45.0f));
  ASSERT_EQ(wild.PlayLevel(), std::optional<bool>(false));
  const int earned = h.game().goldCollect;
  ASSERT_GT(earned, 0);
  EXPECT_FALSE(Shown(Screen()->btnRetry.Get()));
  ASSERT_TRUE(h.StepUntilEvent(GP::SLOT_MACHINE_DONE, 5.0f));
  h.StepFrame();
  // The winning odds would give 3 here, so a 2 shows that the losing ones were used.
  EXPECT_EQ(h.game().goldCollect, 2 * earned);
  EXPECT_EQ(MiddleRow(), 2);
  EXPECT_TRUE(Screen()->losePanel->activeSelf());
  EXPECT_TRUE(h.screen().CollectGold());
}

TEST(SlotMachineFlow, NoGoldNoMachineAndTheOlderDesignNeverWaitsForOne) {
  struct Case {
    const char* what;
    bool newDesign;
    float goldMultiplier;
  };
  // The slot flag stays on in both cases, so the machine is missing because of the zero gold in
  // the first and the older design in the second.
  for (const Case& c : {Case{"a level with no gold", true, 0.0f}, Case{"the older screen", false, 1.0f}}) {
    SCOPED_TRACE(c.what);
    SlotRun s;
    s.newDesign = c.newDesign;
    s.more = [c](GameHarness& h) { h.game().goldReceiveMultiplier = c.goldMultiplier; };
    GameHarness h(WithSlotMachine(s));
    ScriptedAimer aimer(h, 0.0f);
    ASSERT_EQ(aimer.PlayLevel(), std::optional<bool>(true));
    const int earned = h.game().goldCollect;
    h.StepFrame();
    EXPECT_FALSE(Shown(Machine()));
    EXPECT_TRUE(Shown(Screen()->btnNext.Get())) << "the buttons are there at once";
    // Time for a late spin to begin, which would raise the event or change the gold.
    h.StepSeconds(3.0f);
    EXPECT_EQ(h.Count(GP::SLOT_MACHINE_DONE), 0);
    EXPECT_EQ(h.game().goldCollect, earned);
    EXPECT_TRUE(h.screen().CollectGold());
  }
}

TEST(SlotMachineFlow, TheBotWaitsForTheMachineAndPlaysOn) {
  SlotRun s;
  // Mixed odds, each set adding up to 100, so that the bot can meet different multipliers.
  s.win = {55, 35, 10};
  s.lose = {75, 20, 5};
  s.more = [](GameHarness& h) { h.game().isAutoPlay = true; };
  GameHarness h(WithSlotMachine(s));
  ASSERT_TRUE(h.StepUntilEvent(GP::GAMEOVER, 600.0f, 4)) << "four levels end";
  ASSERT_TRUE(h.StepUntilEvent(GP::NEW_GAME, 60.0f, 4));
  // The fourth level has only just ended, so its reel may still be turning: three finished spins
  // are the least to expect.
  EXPECT_GE(h.Count(GP::SLOT_MACHINE_DONE), 3) << "every level with gold spun the reel";
}

}  // namespace
