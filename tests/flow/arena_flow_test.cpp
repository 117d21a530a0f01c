/*
 * Plays the arena from the player's side, with the real popup, home panel and game-over screen.
 * The path runs from the start screen into the popup, on to a fight with one of three opponents,
 * and through the game-over screen back to the popup; the back button leaves a fight early. Tests
 * write straight into the player's ArenaData to set up wins, strengths and deadlines, then check
 * that the views, the gold and the campaign level agree with it. Views read that data when they
 * are refreshed, so changes have to come before the press or refresh that should show them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>

#include "arena/arena_group.hpp"
#include "battle/ship_flag.hpp"
#include "data/config/design_config.hpp"
#include "data/config/game_config.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "harness/screen_controls.hpp"
#include "harness/scripted_aimer.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/event_system.hpp"
#include "ui/game_over_group.hpp"
#include "ui/ui_group.hpp"

using harness::GameHarness;
using harness::ScriptedAimer;
using GP = Tarsk::EventList::GamePlay;

namespace {

// Asks for activity in the whole hierarchy, so a button under a hidden popup counts as not shown
// even if its own flag is on. A null pointer counts as not shown too.
bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
bool Shown(const engine::GameObject* g) { return g && g->activeInHierarchy(); }

class ArenaFlowTest : public ::testing::Test {
 protected:
  // Options for a game with the arena switched on. The miss ratio is zeroed in the four design
  // configs, so the outcome of a fight does not hang on enemies missing by chance, which the lost
  // fight relies on.
  static GameHarness::Options Arena() {
    GameHarness::Options o;
    o.configure = [](skarrow::scene::GameContent& c) {
      for (Tarsk::DesignConfig* d :
           {&c.config->design, &c.config->design1, &c.config->design2, &c.config->design3})
        d->enemyMissRatio = 0.0f;
    };
    // The level is set before RESET_CONFIG is raised, so the reset runs with level 3 in place. The
    // tripled reward is switched on so that its absence after an arena fight is the arena's doing
    // and not that of a disabled feature.
    o.beforeStart = [](GameHarness& h) {
      h.player().levelGame = 3;
      Tarsk::EventController::RaiseEvent(GP::RESET_CONFIG);
      h.game().isHaveArena = true;
      h.game().isHaveRewardx3Gameover = true;
    };
    return o;
  }

  // The UI hands out the arena group by its interface; the cast gives access to the concrete
  // views, and yields null if another implementation is installed.
  static Tarsk::ArenaGroup* Views() {
    return dynamic_cast<Tarsk::ArenaGroup*>(Tarsk::BaseController::UI()->GetArenaGroup());
  }
  static Tarsk::ArenaPopup* Popup() { return Views()->popup.Get(); }
  // Returns the live data by reference, so writing through it changes the player's state at once,
  // while a test that needs the earlier values has to copy them.
  static Tarsk::ArenaData& State(GameHarness& h) { return *h.player().arenaData; }
  static const Tarsk::ArenaConfig& Config() { return Tarsk::BaseController::Config()->arenaConfig; }
  // Looks a cell up by its opponent id instead of its place in the list, and gives null for an id
  // that no cell carries.
  static Tarsk::SelectGangCell* Cell(int id) {
    for (const auto& c : Popup()->listCell)
      if (c->id == id) return c.Get();
    return nullptr;
  }

  // From the start screen into the popup.
  void OpenPopup(GameHarness& h) {
    ASSERT_TRUE(h.StepUntil([] { return Shown(Views()->btnArena.Get()); }, 10.0f))
        << "the entry shows on the start screen";
    ASSERT_TRUE(h.screen().Press(Views()->btnArena.Get()));
    h.StepFrame();
    ASSERT_TRUE(Shown(Popup()));
  }

  // Picks opponent `id` and waits for the fight to be offered.
  void Fight(GameHarness& h, int id) {
    // Needs the popup open and an id that has a cell. The back button appearing is taken as the
    // sign that the fight is ready, so tests can aim or leave straight after this.
    ASSERT_TRUE(h.screen().Press(Cell(id)->btnBattle.Get()));
    ASSERT_TRUE(h.StepUntil([] { return Shown(Views()->btnArenaBack.Get()); }, 10.0f))
        << "the back button shows";
  }

  // The gold collected and the next step: back at the popup after the end-of-level step.
  void LeaveGameOver(GameHarness& h) {
    // The screen has to settle before it is read or pressed: a button that is still to appear
    // would otherwise pass as hidden, and the gold might not yet be there to collect.
    ASSERT_TRUE(
        h.StepUntil([] { return Tarsk::BaseController::UI()->GetGameOverGroup()->IsSettled(); }, 10.0f));
    EXPECT_FALSE(Shown(Tarsk::BaseController::UI()->GetGameOverGroup()->btnX3Reward.Get()))
        << "no tripling in the arena";
    EXPECT_FALSE(Shown(Tarsk::BaseController::UI()->textLevel.Get())) << "no level number in the arena";
    ASSERT_TRUE(h.screen().CollectGold());
    ASSERT_TRUE(h.StepUntilEvent(GP::NEW_GAME_AFTER_ARENA, 10.0f));
    h.StepFrame();
  }
};

TEST_F(ArenaFlowTest, ThePopupShowsTheThreeOpponentsWithTheirFlagsLevelsAndRewards) {
  GameHarness h(Arena());
  OpenPopup(h);
  const Tarsk::ArenaData& state = State(h);
  ASSERT_EQ(state.ships.size(), 3u);
  for (int id = 0; id < 3; ++id) {
    const Tarsk::ArenaShipData& s = state.ships[static_cast<size_t>(id)];
    Tarsk::SelectGangCell* cell = Cell(id);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->m_TxtName->text, s.name);
    EXPECT_EQ(cell->m_TxtLevel->text, std::to_string(s.level));
    EXPECT_EQ(cell->m_Flag->sprite, Config().GetFlag(s.countryCode));
    EXPECT_FALSE(cell->m_Flag->sprite.empty());
    EXPECT_EQ(cell->m_Coin->txtAmount->text, "+" + std::to_string(s.gold));
    EXPECT_TRUE(Shown(cell->btnBattle.Get()));
  }
  // Stages on the bar, none reached yet, and a closed gift that keeps still.
  EXPECT_EQ(static_cast<int>(Popup()->progressBar->m_ListStage.size()), Config().winCount);
  EXPECT_FLOAT_EQ(Popup()->progressBar->m_Progress->fillAmount, 0.0f);
  EXPECT_TRUE(Shown(Popup()->giftClose.Get()));
  EXPECT_FALSE(Popup()->isGiftShaking());
  // Slightly more than a second, so the countdown gets at least one tick to write its text. The
  // pattern accepts any minutes and seconds, because the deadline follows the device's clock.
  h.StepSeconds(1.1f);
  EXPECT_TRUE(std::regex_match(Popup()->txtCountdown->text,
                               std::regex("RESET IN: <COLOR=#FD053B>[0-5][0-9]:[0-5][0-9]</COLOR>")))
      << Popup()->txtCountdown->text;
  // The popup is on top: a tap beside its panel starts no level, and the entry press did not either.
  h.Tap(glm::vec2(h.screenSize().x * 0.5f, h.screenSize().y * 0.02f + 60.0f));
  h.StepSeconds(0.5f);
  // Zero here covers two presses, the one that opened the popup and the tap beside its panel;
  // neither may reach the start screen underneath.
  EXPECT_EQ(h.Count(GP::START_NEW_TURN), 0);
  ASSERT_TRUE(h.screen().Press(Popup()->btnClose.Get()));
  EXPECT_FALSE(Shown(Popup()));
  h.screen().TapToPlay();
  EXPECT_EQ(h.Count(GP::START_NEW_TURN), 1) << "closed, the start takes the tap again";
}

TEST_F(ArenaFlowTest, AWonFightCountsTowardTheGiftPaysTheOpponentsGoldAndMarksItBeaten) {
  GameHarness h(Arena());
  OpenPopup(h);
  State(h).ships[1].hp = 1;  // one hit sinks it
  // A copy, since the fight and the return to the popup work on the live data, and later checks
  // need the name, level and gold as they were offered.
  const Tarsk::ArenaShipData opponent = State(h).ships[1];
  const int level = h.player().levelGame;
  Fight(h, 1);
  EXPECT_EQ(h.game().arenaShipId, 1);
  EXPECT_FALSE(Shown(Popup()));
  // The home panel and the plate over the one enemy.
  Tarsk::ArenaHome* home = Views()->home.Get();
  ASSERT_TRUE(Shown(home));
  std::string upper = opponent.name;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char may hold for letters outside ASCII.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(home->txtName->text, upper);
  EXPECT_EQ(home->txtLevel->text, std::to_string(opponent.level));
  EXPECT_EQ(home->countryIcon1->sprite, Config().GetFlag(opponent.countryCode));
  EXPECT_EQ(home->countryIcon2->sprite, home->countryIcon1->sprite);
  ASSERT_EQ(h.enemies().size(), 1u);
  Tarsk::Ship* enemy = h.enemies().front();
  ASSERT_TRUE(enemy->shipFlag->arenaInfo->activeSelf());
  EXPECT_EQ(enemy->shipFlag->txtName->text, upper);
  EXPECT_EQ(enemy->shipFlag->txtLevel->text, std::to_string(opponent.level));
  EXPECT_EQ(enemy->shipFlag->flag->sprite, home->countryIcon1->sprite);
  EXPECT_FALSE(h.ally()->shipFlag->arenaInfo->activeSelf());

  const float gold = h.player().gold.floatValue;
  ScriptedAimer aimer(h, 0.0f);
  // PlayLevel gives an optional result: true for a win, false for a loss. Comparing with an
  // optional makes a level that ended without a result fail as well.
  ASSERT_EQ(aimer.PlayLevel(), std::optional<bool>(true));
  EXPECT_EQ(h.game().goldCollect, opponent.gold);
  LeaveGameOver(h);
  // The gold is paid once, on collecting: a player with 100 who beats an opponent worth 300 has to
  // end at exactly 400.
  EXPECT_FLOAT_EQ(h.player().gold.floatValue, gold + static_cast<float>(opponent.gold));
  EXPECT_EQ(State(h).winCount, 1);
  EXPECT_TRUE(State(h).ships[1].win);
  EXPECT_EQ(h.player().levelGame, level) << "an arena fight is no campaign level";
  EXPECT_EQ(h.game().arenaShipId, -1);
  ASSERT_TRUE(Shown(Popup())) << "back at the popup";
  EXPECT_FALSE(Shown(Views()->home.Get()));
  EXPECT_FALSE(Shown(Cell(1)->btnBattle.Get()));
  EXPECT_TRUE(Shown(Cell(1)->m_Won.Get()));
  EXPECT_TRUE(Shown(Cell(0)->btnBattle.Get()));
  Tarsk::ArenaStage* first = Popup()->progressBar->m_ListStage[0].Get();
  EXPECT_TRUE(first->m_Current->activeSelf());
  // The campaign goes on from the start screen, without a plate over its enemies.
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f, 3));
  for (Tarsk::Ship* e : h.enemies()) EXPECT_FALSE(e->shipFlag->arenaInfo->activeSelf());
}

TEST_F(ArenaFlowTest, ALostFightPaysNothingAndLeavesTheOpponentToBeFoughtAgain) {
  GameHarness h(Arena());
  OpenPopup(h);
  // The huge attack lets a single enemy hit sink the ally, and it has to be set before the fight
  // begins. The aimer below keeps shooting into the water, so the opponent is not sunk first.
  State(h).ships[0].atk = 1000000;
  Fight(h, 0);
  const float gold = h.player().gold.floatValue;
  ScriptedAimer wild(h, glm::vec2(0.0f, -45.0f));
  ASSERT_EQ(wild.PlayLevel(), std::optional<bool>(false));
  EXPECT_EQ(h.game().goldCollect, 0);
  LeaveGameOver(h);
  EXPECT_FLOAT_EQ(h.player().gold.floatValue, gold);
  EXPECT_EQ(State(h).winCount, 0);
  EXPECT_FALSE(State(h).ships[0].win);
  ASSERT_TRUE(Shown(Popup()));
  EXPECT_TRUE(Shown(Cell(0)->btnBattle.Get()));
}

TEST_F(ArenaFlowTest, TheBackButtonLeavesTheFightForTheCampaign) {
  GameHarness h(Arena());
  OpenPopup(h);
  Fight(h, 2);
  // Leaving in the middle of a fight clears the opponent id and the home panel at once, but the
  // entry returns with the start screen, which is why it is waited for.
  ASSERT_TRUE(h.screen().Press(Views()->btnArenaBack.Get()));
  EXPECT_EQ(h.game().arenaShipId, -1);
  EXPECT_FALSE(Shown(Views()->home.Get()));
  ASSERT_TRUE(h.StepUntil([] { return Shown(Views()->btnArena.Get()); }, 10.0f));
  EXPECT_FALSE(Shown(Views()->btnArenaBack.Get()));
  EXPECT_TRUE(Shown(Tarsk::BaseController::UI()->textLevel.Get()));
  ASSERT_FALSE(h.enemies().empty());
  EXPECT_FALSE(h.enemies().front()->shipFlag->arenaInfo->activeSelf());
}

TEST_F(ArenaFlowTest, TheGiftShakesOnceTheWinsAreCompleteAndPaysFiveCardPrices) {
  GameHarness h(Arena());
  h.player().numberCardShipBuy = 4;  // the next card costs 100 x 5 - 50 = 450
  OpenPopup(h);
  const float gold = h.player().gold.floatValue;
  // One win short of the goal: the press may neither open the gift nor pay, even after a full
  // second, which is longer than the opening takes.
  State(h).winCount = Config().winCount - 1;
  ASSERT_TRUE(h.screen().Press(Popup()->btnGift.Get()));
  h.StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(h.player().gold.floatValue, gold) << "not yet";
  EXPECT_TRUE(Shown(Popup()->giftClose.Get()));

  State(h).winCount = Config().winCount;
  // The win count was written behind the popup's back, so it has to be refreshed before the bar
  // fills and the gift shakes.
  Views()->ShowPopup(false);
  EXPECT_TRUE(Popup()->isGiftShaking());
  EXPECT_FLOAT_EQ(Popup()->progressBar->m_Progress->fillAmount, 1.0f);
  ASSERT_TRUE(h.screen().Press(Popup()->btnGift.Get()));
  EXPECT_TRUE(Shown(Popup()->giftOpen.Get()));
  EXPECT_FALSE(Shown(Popup()->giftClose.Get()));
  h.StepSeconds(0.6f);
  // Five times the next card's price of 450 is 2250. Paying also sets the wins back to zero, which
  // empties the bar and closes the gift again.
  EXPECT_FLOAT_EQ(h.player().gold.floatValue, gold + 2250.0f);
  EXPECT_EQ(State(h).winCount, 0);
  EXPECT_TRUE(Shown(Popup())) << "refreshed where it was";
  EXPECT_TRUE(Shown(Popup()->giftClose.Get()));
  EXPECT_FALSE(Popup()->isGiftShaking());
  EXPECT_FLOAT_EQ(Popup()->progressBar->m_Progress->fillAmount, 0.0f);
  // The shake must leave the gift at its normal scale, or the closed gift would keep the size it
  // had when the shaking stopped.
  EXPECT_FLOAT_EQ(Popup()->giftClose->transform()->localScale().x, 1.0f);
}

TEST_F(ArenaFlowTest, ARefreshForAnAdvertisementBringsNewOpponentsAndKeepsTheDeadlineAndWins) {
  GameHarness h(Arena());
  OpenPopup(h);
  State(h).winCount = 2;
  State(h).ships[0].win = true;
  const auto deadline = State(h).timeDone;
  // Deadline and opponents are copied, so the wait can compare them by value with the live data
  // and end as soon as the list is replaced.
  const auto before = State(h).ships;
  ASSERT_TRUE(h.screen().Press(Popup()->btnRefresh.Get()));
  ASSERT_TRUE(h.StepUntil([&] { return State(h).ships != before; }, 5.0f)) << "the advertisement pays";
  EXPECT_EQ(State(h).timeDone, deadline);
  EXPECT_EQ(State(h).winCount, 2);
  for (int id = 0; id < 3; ++id) {
    EXPECT_EQ(Cell(id)->m_TxtName->text, State(h).ships[static_cast<size_t>(id)].name);
    // Opponent 0 was marked beaten above; its battle button showing again means the refresh
    // brought a fresh opponent without that mark.
    EXPECT_TRUE(Shown(Cell(id)->btnBattle.Get()));
  }
  EXPECT_TRUE(Shown(Popup()));
}

TEST_F(ArenaFlowTest, WhenTheCountdownRunsOutTheOpponentsAreReplacedOnTheNextSecond) {
  GameHarness h(Arena());
  OpenPopup(h);
  // The popup is closed first, so that the check further down can tell a refresh in the background
  // from one that opens it.
  ASSERT_TRUE(h.screen().Press(Popup()->btnClose.Get()));
  State(h).winCount = 3;
  State(h).ships[2].win = true;
  // The device clock moved past the deadline.
  State(h).timeDone = std::chrono::system_clock::now() - std::chrono::seconds(2);
  const auto before = State(h).ships;
  const int done = h.Count(GP::ON_COUNTDOWN_ARENA_DONE);
  h.StepSeconds(1.1f);
  EXPECT_EQ(h.Count(GP::ON_COUNTDOWN_ARENA_DONE), done + 1);
  EXPECT_NE(State(h).ships, before);
  EXPECT_EQ(State(h).winCount, 3) << "the wins stay";
  const auto left = State(h).timeDone - std::chrono::system_clock::now();
  // The new deadline is an hour, 3600 s, from the moment of the refresh. The lower limit leaves
  // ten seconds for the real time the test itself takes.
  EXPECT_GT(left, std::chrono::seconds(3590));
  EXPECT_LE(left, std::chrono::seconds(3600));
  EXPECT_FALSE(Shown(Popup())) << "refreshed, not opened";
  EXPECT_EQ(Cell(2)->m_TxtName->text, State(h).ships[2].name);
  // Checks the button's own flag, because the closed popup makes everything below it inactive in
  // the hierarchy and Shown would be false.
  EXPECT_TRUE(Cell(2)->btnBattle->gameObject()->activeSelf());
  // A second tick must not count as another expiry, which it would if the deadline were still in
  // the past.
  h.StepSeconds(1.0f);
  EXPECT_EQ(h.Count(GP::ON_COUNTDOWN_ARENA_DONE), done + 1) << "once";
  // The deadline is on the device's clock, which a headless second of game time hardly moves.
  EXPECT_EQ(Popup()->txtCountdown->text, "RESET IN: <COLOR=#FD053B>59:59</COLOR>");
}

TEST_F(ArenaFlowTest, AnEditedNameIsStoredAsTypedAndShownInUpperCase) {
  GameHarness h(Arena());
  OpenPopup(h);
  Fight(h, 0);
  engine::InputField* input = Views()->home->inputName.Get();
  std::string shown = State(h).playerName;
  for (char& ch : shown) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(input->text(), shown);
  const auto* rect = input->gameObject()->GetComponent<engine::RectTransform>();
  h.Tap(rect->screenRect().center());
  ASSERT_TRUE(input->isFocused());
  // Twenty backspaces empty the field before typing. The keys go to the event system directly, so
  // the field has to hold the focus by now.
  for (int i = 0; i < 20; ++i) engine::EventSystem::current()->FeedKey(engine::EventSystem::Key::Backspace);
  engine::EventSystem::current()->FeedText("Cap'n Kidd the Bold One");
  engine::EventSystem::current()->FeedKey(engine::EventSystem::Key::Enter);
  // The stored name is cut to 16 characters, counting the apostrophe and spaces, and keeps its
  // case; upper case belongs to the display, as the second fight shows.
  EXPECT_EQ(State(h).playerName, "Cap'n Kidd the B") << "as typed, up to the plate's room";
  ASSERT_TRUE(h.screen().Press(Views()->btnArenaBack.Get()));
  OpenPopup(h);
  Fight(h, 1);
  EXPECT_EQ(input->text(), "CAP'N KIDD THE B");
}

TEST_F(ArenaFlowTest, WithTheArenaOnTheBotKeepsPlayingTheCampaign) {
  GameHarness::Options o = Arena();
  // The fixture's start step is copied before the member is overwritten, so the new lambda can run
  // it first and then switch the bot on.
  auto start = o.beforeStart;
  o.beforeStart = [start](GameHarness& h) {
    start(h);
    h.game().isAutoPlay = true;
  };
  GameHarness h(o);
  const int level = h.player().levelGame;
  ASSERT_TRUE(h.StepUntilEvent(GP::GAMEOVER, 600.0f, 3)) << "three levels end";
  ASSERT_TRUE(h.StepUntilEvent(GP::NEW_GAME, 60.0f, 3));
  EXPECT_EQ(h.game().arenaShipId, -1);
  EXPECT_EQ(h.Count(GP::NEW_GAME_AFTER_ARENA), 0);
  EXPECT_FALSE(Shown(Popup()));
  EXPECT_EQ(State(h).winCount, 0) << "no arena fight";
  // The level may stay the same, since the bot can lose; what matters is that it does not drop and
  // that no arena fight was started.
  EXPECT_GE(h.player().levelGame, level);
}

}  // namespace
