/*
 * Checks the ways a level can be started and what the start screen shows meanwhile: the fight
 * button, upgrades offered early, the newer main screen, the reset cheat, and the layout around an
 * ad banner. Playing sets the level and the game's flags before the start, and WaitForTapToPlay
 * brings the game to the point where it waits for the player. The tests then tap, press or raise
 * events and look at what is visible and which events were counted. The banner tests also change
 * the global screen size and have to put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "harness/screen_controls.hpp"
#include "harness/scripted_aimer.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/log/log.hpp"
#include "platform/ui/rect_transform.hpp"
#include "ui/group_init_level_new.hpp"
#include "ui/ui_group.hpp"

using harness::GameHarness;
using GP = Tarsk::EventList::GamePlay;

namespace {

// The flags are set before RESET_CONFIG is raised, so handlers of that event already see them, and
// `more` runs after it. The callables are captured by value, because the hook outlives this call.
GameHarness::Options Playing(int level, std::function<void(Tarsk::Game&)> run,
                             std::function<void(GameHarness&)> more = {}) {
  GameHarness::Options o;
  o.beforeStart = [level, run, more](GameHarness& h) {
    h.player().levelGame = level;
    run(h.game());
    Tarsk::EventController::RaiseEvent(GP::RESET_CONFIG);
    if (more) more(h);
  };
  return o;
}

Tarsk::UIGroup& Ui() { return *Tarsk::BaseController::UI(); }

bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// Tests the running count, so a camera event that has already passed satisfies it too.
bool WaitForTapToPlay(GameHarness& h) {
  return h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= 1; }, 10.0f);
}

TEST(FightButtonTest, TheLevelStartsFromTheFightButtonNotFromATapOnTheScreen) {
  GameHarness h(Playing(2, [](Tarsk::Game& g) { g.isUseBtnFight = true; }));
  ASSERT_TRUE(WaitForTapToPlay(h));
  EXPECT_TRUE(Shown(Ui().btnFight.Get()));
  EXPECT_FALSE(Shown(Ui().btnStartPlay.Get())) << "no \"TAP TO PLAY\" beside the fight button";

  h.screen().TapToPlay();
  // A second of play, so that a start that comes late is caught as well.
  h.StepSeconds(1.0f);
  EXPECT_EQ(h.Count(GP::START_NEW_TURN), 0) << "a tap elsewhere does not start the level";

  ASSERT_TRUE(h.screen().Press(Ui().btnFight.Get()));
  EXPECT_EQ(h.Count(GP::START_NEW_TURN), 1);
  EXPECT_FALSE(Shown(Ui().btnFight.Get()));
  EXPECT_TRUE(h.StepUntilEvent(GP::READY_ALLY_AIM, 10.0f));
}

TEST(FightButtonTest, TheFightButtonBreathesWhileItWaits) {
  GameHarness h(Playing(2, [](Tarsk::Game& g) { g.isUseBtnFight = true; }));
  ASSERT_TRUE(WaitForTapToPlay(h));
  // Only the peak is kept. A button that stays at scale 1 fails the first check, and one that
  // swells beyond 1.2 fails the second, where 1e-4 allows for float rounding.
  float largest = 0.0f;
  for (int i = 0; i < 30; ++i) {
    h.StepFrame();
    largest = std::max(largest, Ui().btnFight->transform()->localScale().x);
  }
  EXPECT_GT(largest, 1.1f);
  EXPECT_LE(largest, 1.2f + 1e-4f);
}

TEST(UpgradeBeforePlayTest, TheUpgradesShowOnTheStartScreenAndNotAgainOnTheFirstAim) {
  GameHarness h(Playing(3, [](Tarsk::Game& g) { g.isShowUpgradeBeforeTapToPlay = true; }));
  ASSERT_TRUE(WaitForTapToPlay(h));
  const Tarsk::UIBottomButton* bar = Ui().uiBottomButton.Get();
  EXPECT_TRUE(Shown(bar));
  EXPECT_TRUE(Shown(bar->upgradeAttack.Get()));
  EXPECT_TRUE(Shown(bar->upgradeHP.Get()));

  h.screen().TapToPlay();
  EXPECT_FALSE(Shown(bar->upgradeAttack.Get())) << "gone once the level starts";
  // This is the moment when the upgrades appear in the default flow, so a second showing would be
  // seen here.
  ASSERT_TRUE(h.StepUntilEvent(GP::READY_ALLY_AIM, 10.0f));
  EXPECT_FALSE(Shown(bar->upgradeAttack.Get()));
  EXPECT_FALSE(Shown(bar->upgradeHP.Get()));
  EXPECT_TRUE(Shown(Ui().btnBack.Get())) << "the first aim still offers the way back";
}

// The counterpart of the test above with the flag left alone: the bar is hidden on the start
// screen, and the first aim brings the upgrades.
TEST(UpgradeBeforePlayTest, WithoutItTheUpgradesWaitForTheFirstAim) {
  GameHarness h(Playing(3, [](Tarsk::Game&) {}));
  ASSERT_TRUE(WaitForTapToPlay(h));
  const Tarsk::UIBottomButton* bar = Ui().uiBottomButton.Get();
  EXPECT_FALSE(Shown(bar));
  h.screen().TapToPlay();
  ASSERT_TRUE(h.StepUntilEvent(GP::READY_ALLY_AIM, 10.0f));
  EXPECT_TRUE(Shown(bar->upgradeAttack.Get()));
}

TEST(CheatResetLevelTest, TheGameOverScreenGoesAndANewGameStarts) {
  GameHarness h(Playing(2, [](Tarsk::Game&) {}));
  harness::ScriptedAimer aimer(h, 0.0f);
  ASSERT_TRUE(aimer.PlayLevel().has_value());
  const Tarsk::GameOverGroup* over = Ui().GetGameOverGroup();
  ASSERT_TRUE(Shown(over));
  // Counted beforehand, as the finished level has already raised NEW_GAME. The event is delivered
  // before RaiseEvent returns, so the checks after it need no frame in between.
  const int games = h.Count(GP::NEW_GAME);

  Tarsk::EventController::RaiseEvent(GP::CHEAT_RESET_LEVEL);
  EXPECT_FALSE(Shown(over));
  EXPECT_EQ(h.Count(GP::NEW_GAME), games + 1);
  // The first one belongs to the level already played.
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f, 2));
  h.screen().TapToPlay();
  EXPECT_TRUE(h.StepUntilEvent(GP::READY_ALLY_AIM, 10.0f, 2)) << "the new level plays";
}

TEST(NewMainScreenTest, ItsFightButtonStartsTheLevelAndNoTapDoes) {
  GameHarness h(Playing(2, [](Tarsk::Game& g) { g.isHaveNewMainUI = true; }));
  ASSERT_TRUE(WaitForTapToPlay(h));
  EXPECT_GE(h.Count(GP::SHOW_GROUP_INIT_NEW), 1);
  EXPECT_FALSE(Shown(Ui().btnStartPlay.Get()));
  h.screen().TapToPlay();
  h.StepSeconds(1.0f);
  EXPECT_EQ(h.Count(GP::START_NEW_TURN), 0);

  // The ship collection shows it on that event; here the test does.
  Tarsk::GroupInitLevelNew* start = Ui().GetGroupInitLevelNew();
  ASSERT_NE(start, nullptr);
  start->Show();
  ASSERT_TRUE(h.screen().Press(start->buttonFight.Get()));
  EXPECT_EQ(h.Count(GP::START_NEW_TURN), 1);
  EXPECT_FALSE(start->gameObject()->activeSelf());
}

TEST(NewMainScreenTest, AShipChangeHidesItAndTheNewShipBringsItBack) {
  GameHarness h(Playing(2, [](Tarsk::Game& g) { g.isHaveNewMainUI = true; }));
  ASSERT_TRUE(WaitForTapToPlay(h));
  Tarsk::GroupInitLevelNew* start = Ui().GetGroupInitLevelNew();
  start->Show();
  Tarsk::EventController::RaiseEvent(GP::ALLY_SELECT_SHIP, Tarsk::EventParam(nullptr, true));
  EXPECT_FALSE(start->gameObject()->activeSelf()) << "hidden while the ships change";
  // The screen returns after a delay and not in answer to a second event, so time has to pass
  // before the check.
  h.StepSeconds(1.7f);
  EXPECT_TRUE(start->gameObject()->activeSelf()) << "back once the new ship is in place";
}

TEST(NewMainScreenTest, WithoutItAShipChangeLeavesTheStartScreenAlone) {
  GameHarness h(Playing(2, [](Tarsk::Game&) {}));
  ASSERT_TRUE(WaitForTapToPlay(h));
  Tarsk::GroupInitLevelNew* start = Ui().GetGroupInitLevelNew();
  Tarsk::EventController::RaiseEvent(GP::ALLY_SELECT_SHIP, Tarsk::EventParam(nullptr, true));
  // The same wait as in the test above, so a delayed return to view would be caught here too.
  h.StepSeconds(1.7f);
  EXPECT_FALSE(start->gameObject()->activeSelf());
}

// The development ad service reports a 50-pixel banner; the screen's height decides what
// that is in canvas units (1920 high).
TEST(BannerLayoutTest, TheReservedAreaFollowsTheBannerWithinItsLimits) {
  GameHarness h(Playing(2, [](Tarsk::Game&) {}));
  struct Case {
    int screenHeight;
    // scaled is 50 x 1920 / screenHeight, reserved is scaled less 50 kept within 50 to 150, and
    // filler is scaled up to 400. For a height of 640: 50 x 1920 / 640 = 150, 150 - 50 = 100, and
    // the filler stays at 150.
    float scaled, reserved, filler;
  };
  const Case cases[] = {
      {1600, 60.0f, 50.0f, 60.0f},    // 10 is below the floor
      {1920, 50.0f, 50.0f, 50.0f},    // 0: the floor
      {640, 150.0f, 100.0f, 150.0f},  // in between
      {320, 300.0f, 150.0f, 300.0f},  // 250 is above the ceiling
      {160, 600.0f, 150.0f, 400.0f},  // the filler stops at 400 too
  };
  Tarsk::GroupInitLevelNew* start = Ui().GetGroupInitLevelNew();
  for (const Case& c : cases) {
    SCOPED_TRACE("screen height " + std::to_string(c.screenHeight));
    engine::Screen::Set(1080, c.screenHeight);
    // Needed in each round, because the log is searched for parts of lines: "screen height: 160"
    // is also found in the "screen height: 1600" of the first case.
    engine::Log::ClearRecent();
    // The layout is redone while the event is being delivered, so the new positions can be read
    // without stepping a frame.
    Tarsk::EventController::RaiseEvent(Tarsk::EventList::Service::INIT_AD_DONE);
    EXPECT_FLOAT_EQ(Ui().bottomAds->anchoredPosition.y, c.reserved);
    EXPECT_FLOAT_EQ(start->bottom->anchoredPosition.y, c.scaled);
    EXPECT_FLOAT_EQ(start->bannerWhite->rect().height, c.filler);
    EXPECT_TRUE(engine::Log::RecentContains("UpdateWhiteBannerSize"));
    EXPECT_TRUE(engine::Log::RecentContains("bannerHeight: 50"));
    EXPECT_TRUE(engine::Log::RecentContains("screen height: " + std::to_string(c.screenHeight)));
    EXPECT_TRUE(engine::Log::RecentContains("canvasScaler ref height: 1920"));
  }
  // The screen size is static and outlives the harness, so it is restored for the tests that
  // follow. The checks in the loop are EXPECTs, so a failed one still gets here.
  engine::Screen::Set(1080, 1920);
}

TEST(BannerLayoutTest, DevelopmentFitsTheLayoutAtStartWithoutWaitingForTheAdService) {
  // The size is set in the hook that runs before the start, so the first layout already meets it:
  // 50 x 1920 / 640 = 150, and less 50 that leaves the 100 checked below.
  GameHarness h(Playing(
      2, [](Tarsk::Game&) {}, [](GameHarness&) { engine::Screen::Set(1080, 640); }));
  EXPECT_EQ(h.Count(Tarsk::EventList::Service::INIT_AD_DONE), 0);
  EXPECT_FLOAT_EQ(Ui().bottomAds->anchoredPosition.y, 100.0f);
  EXPECT_TRUE(engine::Log::RecentContains("scaleBannerHeight: 150"));
  engine::Screen::Set(1080, 1920);
}

}  // namespace
