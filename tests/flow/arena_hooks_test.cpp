#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/config/game_config.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "harness/screen_controls.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "ui/i_arena_group.hpp"
#include "ui/ui_group.hpp"

using harness::GameHarness;
using GP = Tarsk::EventList::GamePlay;

namespace {

// Stands in for the arena's views: real buttons on the screen, and a note of what the
// controller asked of them.
class ArenaViewsForTest : public engine::Behaviour, public Tarsk::IArenaGroup {
  ENGINE_COMPONENT(ArenaViewsForTest)

 public:
  // The fixture fills these before the game starts; GetButtons passes them on, so real presses on
  // the screen reach the game's own handlers.
  engine::Ref<engine::Button> arena, back, gift, battle;
  std::vector<std::string> calls;

  // One battle button is offered, under opponent id 1, so pressing it has to start the fight with
  // the second opponent in the list.
  Buttons GetButtons() override {
    Buttons b;
    b.arena = arena.Get();
    b.arenaBack = back.Get();
    b.gift = gift.Get();
    b.battles = {{1, battle.Get()}};
    return b;
  }
  void BindNameInput() override { calls.push_back("BindNameInput"); }
  // The argument becomes part of the note, so showing and hiding can be counted apart.
  void SetActiveGroup(bool active) override {
    calls.push_back(active ? "SetActiveGroup(true)" : "SetActiveGroup(false)");
  }
  void ShowPopup(bool activePopup) override {
    calls.push_back(activePopup ? "ShowPopup(true)" : "ShowPopup(false)");
  }
  void HidePopup() override { calls.push_back("HidePopup"); }
  void ShowHome(const Tarsk::ArenaShipData& opponent) override {
    calls.push_back("ShowHome " + opponent.name);
  }
  void HideHome() override { calls.push_back("HideHome"); }
  void SetInArena(bool inArena) override {
    calls.push_back(inArena ? "SetInArena(true)" : "SetInArena(false)");
  }
  void PlayGiftOpen() override { calls.push_back("PlayGiftOpen"); }

  // Matches the whole note, so the text has to be given exactly as recorded, argument included.
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
};

// Both anchors sit on one point, so sizeDelta is the button's full size, 150 by 150. Callers space
// the buttons by a quarter of the width: on a parent 1000 units wide the centres are 250 apart,
// which leaves 100 between neighbours.
engine::Button* ButtonAt(engine::Scene& scene, engine::Transform* root, const char* name, float x) {
  engine::GameObject* go = scene.CreateGameObject(name, root);
  auto* rect = go->AddComponent<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = {x, 0.6f};
  rect->sizeDelta = {150.0f, 150.0f};
  go->AddComponent<engine::Image>()->sprite = "button";
  return go->AddComponent<engine::Button>();
}

class ArenaHooksTest : public ::testing::Test {
 protected:
  static GameHarness::Options WithViews(bool views) {
    GameHarness::Options o;
    o.beforeStart = [views](GameHarness& h) {
      h.player().levelGame = 3;
      h.game().isHaveArena = true;
      Tarsk::UIGroup* ui = Tarsk::BaseController::UI();
      if (!views) {
        ui->arenaGroup = {};  // the screen without the arena's views
        return;
      }
      engine::Scene& scene = h.backend().scene();
      engine::GameObject* go = scene.CreateGameObject("ArenaViews", ui->transform());
      // The parent has to fill the screen, because the buttons' anchors are fractions of its size.
      go->AddComponent<engine::RectTransform>()->StretchToParent();
      auto* fake = go->AddComponent<ArenaViewsForTest>();
      fake->arena = ButtonAt(scene, go->transform(), "BtnArena", 0.15f);
      fake->back = ButtonAt(scene, go->transform(), "BtnArenaBack", 0.4f);
      fake->gift = ButtonAt(scene, go->transform(), "BtnGift", 0.65f);
      fake->battle = ButtonAt(scene, go->transform(), "BtnBattle", 0.9f);
      ui->arenaGroup = fake;
    };
    return o;
  }

  ArenaViewsForTest* Views() {
    return dynamic_cast<ArenaViewsForTest*>(Tarsk::BaseController::UI()->GetArenaGroup());
  }
  Tarsk::ArenaData& Arena(GameHarness& h) { return *h.player().arenaData; }
  int WinsForGift() { return Tarsk::BaseController::Config()->arenaConfig.winCount; }
};

TEST_F(ArenaHooksTest, TheGiftPaysFiveCardPricesOnceTheWinsAreComplete) {
  GameHarness h(WithViews(true));
  ArenaViewsForTest* views = Views();
  ASSERT_NE(views, nullptr);
  EXPECT_EQ(views->Count("BindNameInput"), 1);
  // The price is 100 times the number of the next card, less 50: 100 x 3 - 50 = 250, so the gift
  // pays 5 x 250 = 1250.
  h.player().numberCardShipBuy = 2;  // the next card costs 250
  struct Case {
    int wins;
    float paid;
    int winsAfter;
  };
  const int full = WinsForGift();
  // The complete set comes last among the cases. The first two show that a press pays nothing and
  // leaves the wins alone, whether one is missing or all of them.
  for (const Case& c : {Case{full - 1, 0.0f, full - 1}, Case{0, 0.0f, 0}, Case{full, 1250.0f, 0}}) {
    SCOPED_TRACE("wins " + std::to_string(c.wins));
    Arena(h).winCount = c.wins;
    // Start-up and earlier cases leave notes behind, so they are dropped to make the counts below
    // belong to this press alone.
    views->calls.clear();
    const float before = h.player().gold.floatValue;
    ASSERT_TRUE(h.screen().Press(views->gift.Get()));
    // The gold is checked at 0.3 s and again at 0.7 s, one on either side of the half second the
    // gift takes to pay.
    h.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(h.player().gold.floatValue, before) << "nothing before half a second";
    h.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(h.player().gold.floatValue, before + c.paid);
    EXPECT_EQ(Arena(h).winCount, c.winsAfter);
    EXPECT_EQ(views->Count("PlayGiftOpen"), c.paid > 0.0f ? 1 : 0);
    EXPECT_EQ(views->Count("ShowPopup(false)"), c.paid > 0.0f ? 1 : 0) << "refreshed, not opened";
  }
}

TEST_F(ArenaHooksTest, PressingTheGiftAgainWhileItOpensPaysOnlyOnce) {
  GameHarness h(WithViews(true));
  Arena(h).winCount = WinsForGift();
  const float before = h.player().gold.floatValue;
  ASSERT_TRUE(h.screen().Press(Views()->gift.Get()));
  h.StepSeconds(0.1f);
  // The second press comes 0.1 s after the first, before the payment, while the win count may
  // still look complete. No cards have been bought, so one gift is 5 x 50 = 250; a second payment
  // would make it 500.
  ASSERT_TRUE(h.screen().Press(Views()->gift.Get()));
  h.StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(h.player().gold.floatValue, before + 5.0f * 50.0f);
}

TEST_F(ArenaHooksTest, AnOpponentsBattleButtonStartsTheFightAndTheBackButtonLeavesIt) {
  GameHarness h(WithViews(true));
  ArenaViewsForTest* views = Views();
  // Starting the game has raised NEW_GAME already, so the checks count from here: one more for
  // entering the fight, another for leaving it.
  const int games = h.Count(GP::NEW_GAME);
  const std::string opponent = Arena(h).ships.at(1).name;
  ASSERT_TRUE(h.screen().Press(views->battle.Get()));
  EXPECT_EQ(h.game().arenaShipId, 1);
  EXPECT_EQ(h.Count(GP::NEW_GAME), games + 1);
  EXPECT_EQ(views->Count("ShowHome " + opponent), 1);
  EXPECT_EQ(views->Count("SetInArena(true)"), 1);
  // The label's own flag is checked, which the fight switches off and the back button has to
  // switch on again.
  EXPECT_FALSE(Tarsk::BaseController::UI()->textLevel->gameObject()->activeSelf())
      << "no level number in a fight";

  ASSERT_TRUE(h.screen().Press(views->back.Get()));
  EXPECT_EQ(h.game().arenaShipId, -1);
  EXPECT_EQ(h.Count(GP::NEW_GAME), games + 2);
  EXPECT_EQ(views->Count("HideHome"), 1);
  EXPECT_EQ(views->Count("SetInArena(false)"), 1);
  EXPECT_TRUE(Tarsk::BaseController::UI()->textLevel->gameObject()->activeSelf());
}

TEST_F(ArenaHooksTest, AfterAnArenaFightThePlayerIsBackAtThePopupAndTheCampaign) {
  GameHarness h(WithViews(true));
  ArenaViewsForTest* views = Views();
  EXPECT_GE(views->Count("SetActiveGroup(true)"), 1) << "the entry shows on the start screen";
  // The fight is faked by setting the opponent id, so the event alone has to bring back the
  // campaign. No frame is stepped before the checks, so the handlers must do their work while the
  // event is raised.
  h.game().arenaShipId = 2;
  views->calls.clear();
  const int games = h.Count(GP::NEW_GAME);
  Tarsk::EventController::RaiseEvent(GP::NEW_GAME_AFTER_ARENA);
  EXPECT_EQ(h.game().arenaShipId, -1);
  EXPECT_EQ(h.Count(GP::NEW_GAME), games + 1);
  EXPECT_EQ(views->Count("ShowPopup(true)"), 1);
  EXPECT_EQ(views->Count("HideHome"), 1);
}

TEST_F(ArenaHooksTest, TapToPlayHidesTheArenaEntry) {
  GameHarness h(WithViews(true));
  ASSERT_TRUE(h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= 1; }, 10.0f));
  // The entry may have been shown or hidden during start-up; clearing the notes leaves the one
  // call that the tap has to cause.
  Views()->calls.clear();
  h.screen().TapToPlay();
  EXPECT_EQ(Views()->Count("SetActiveGroup(false)"), 1);
}

TEST_F(ArenaHooksTest, WithoutTheViewsTheArenaDataStillMoves) {
  GameHarness h(WithViews(false));
  ASSERT_EQ(Tarsk::BaseController::UI()->GetArenaGroup(), nullptr);
  const auto deadline = Arena(h).timeDone;
  const auto opponents = Arena(h).ships;
  // The expiry is raised by hand instead of waiting for the clock. Deadline and opponents were
  // copied before it, so the comparison is with the old values.
  Tarsk::EventController::RaiseEvent(GP::ON_COUNTDOWN_ARENA_DONE);
  EXPECT_GE(Arena(h).timeDone, deadline) << "a new deadline";
  EXPECT_NE(Arena(h).ships, opponents) << "new opponents";

  // Ending a fight must also work without a home panel or popup to update: the opponent id is
  // cleared and one new game starts.
  h.game().arenaShipId = 0;
  const int games = h.Count(GP::NEW_GAME);
  Tarsk::EventController::RaiseEvent(GP::NEW_GAME_AFTER_ARENA);
  EXPECT_EQ(h.game().arenaShipId, -1);
  EXPECT_EQ(h.Count(GP::NEW_GAME), games + 1);
}

}  // namespace
