// The real game driven through the developer console: the console is opened with the corner
// gesture as a developer's finger does it, and its commands are pressed by their text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/game_play_group.hpp"
#include "collection/popup_buy_ship_choose_one.hpp"
#include "data/config/design_config.hpp"
#include "data/config/game_config.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "devtools/cheat_code.hpp"
#include "devtools/cheat_code_controller.hpp"
#include "devtools/log_viewer.hpp"
#include "devtools/mediation_debugger_view.hpp"
#include "devtools/runtime_hierarchy.hpp"
#include "devtools/runtime_inspector.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/module_controller.hpp"
#include "framework/utils/string_helper.hpp"
#include "harness/game_harness.hpp"
#include "harness/screen_controls.hpp"
#include "platform/app/settings.hpp"
#include "platform/log/log.hpp"
#include "platform/sdk/ad_mediation_sdk.hpp"
#include "platform/store/memory_preference_store.hpp"
#include "platform/ui/text.hpp"
#include "services/i_analytic_ab_test_service.hpp"
#include "services/notification_controller.hpp"
#include "services/service_data.hpp"
#include "services/services_controller.hpp"
#include "ui/popup/base_popup.hpp"
#include "ui/popup/gift_code_controller.hpp"
#include "ui/popup/group_popup.hpp"
#include "ui/ui_group.hpp"

using harness::GameHarness;
using TarskModules::CheatCode;
using TarskModules::ShowCheatCodeState;
using GP = Tarsk::EventList::GamePlay;

namespace {

// The access code of the shipped settings, as a device build has it.
class ConsoleFlowTest : public ::testing::Test {
 protected:
  // Makes the shipped settings the current ones before a test body builds its harness. A failed
  // ASSERT here is fatal, so gtest skips the body, which means accessCode is known to be filled
  // wherever a test uses it.
  void SetUp() override {
    auto settings = engine::Settings::Load(SKARROW_ASSETS "/settings.json");
    ASSERT_TRUE(settings.ok());
    engine::Settings::SetCurrent(settings.value());
    auto code = engine::Settings::Current().GetString(engine::Settings::kConsoleAccessCode);
    ASSERT_TRUE(code.ok());
    accessCode = code.value();
  }
  // The current settings are shared by the whole process, so a default-constructed object replaces
  // them and the next test does not inherit this one's.
  void TearDown() override { engine::Settings::SetCurrent(engine::Settings()); }

  // Three corners in a row: bottom-left, top-left, top-right (a device needs eight, then the code).
  static void CornerTaps(GameHarness& h, int n) {
    // The corners are fractions of the screen size, which keeps the gesture valid at any
    // resolution. Y grows upwards: 0.05 is near the bottom edge and 0.95 near the top.
    const glm::vec2 size = h.screenSize();
    const glm::vec2 corners[3] = {
        {0.05f * size.x, 0.05f * size.y}, {0.05f * size.x, 0.95f * size.y}, {0.95f * size.x, 0.95f * size.y}};
    // Each call starts again at the bottom-left corner. A gesture can therefore be split over two
    // calls only if the first taps a multiple of three: 3 and then 5 gives the same sequence as 8
    // in one go.
    for (int i = 0; i < n; ++i) h.Tap(corners[i % 3]);
  }
  // Suits a harness without device services, where three corners are enough and no code is asked
  // for. The checks are EXPECT because gtest's fatal assertions need a function that returns void.
  static CheatCode& OpenConsole(GameHarness& h) {
    CornerTaps(h, 3);
    CheatCode* console = CheatCode::Instance();
    EXPECT_NE(console, nullptr);
    EXPECT_EQ(console->showCheatCodeState(), ShowCheatCodeState::ShowCheatCode);
    return *console;
  }
  // Labels of switches end in their state, so an exact match would miss a duplicate in the other
  // state. The prefix counts both: "Game/isAutoPlay" matches the False and the True label.
  static int CountStartingWith(const CheatCode& console, const std::string& prefix) {
    const auto texts = console.ButtonTexts();
    return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                          [&](const std::string& t) { return t.rfind(prefix, 0) == 0; }));
  }
  // The harness counts events from its start, so `count` is a total and not a number of further
  // events. After a second level has been set up a test passes 2, because 1 was already reached by
  // the first.
  static bool WaitForTapToPlay(GameHarness& h, int count = 1) {
    return h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= count; }, 10.0f);
  }

  std::string accessCode;
};

// Compares order as well as text. A command that is added, renamed or moved among these has to be
// changed in the list too, and a renamed one also in the tests that press it by its label.
TEST_F(ConsoleFlowTest, TheCommandsOfTheGameFollowTheConsolesOwnInTheirOrder) {
  GameHarness h;
  CheatCode& console = OpenConsole(h);
  const std::vector<std::string> expected = {"Show Reporter",
                                             "Show FPS",
                                             "Toggle Debug Log",
                                             "Time Scale",
                                             "AppLovin Mediation Debugger",
                                             "ab_boss_mode",
                                             "Download DATA",
                                             "Send Test Notification",
                                             "RESET Player Data!!!!!",
                                             "Open Popup",
                                             "Print Player Secret",
                                             "Set Level",
                                             "Set Level Offset",
                                             "Add Gold",
                                             "Add Card Collection",
                                             "ADS Add Card Collection",
                                             "Fixed Ship Id Receive",
                                             "Fixed Ads Ship Id Receive",
                                             "Set Ally Side Cannons",
                                             "Toggle Debug Show Event Raise",
                                             "Toggle NoAds",
                                             "Toggle Scene Inspector",
                                             "Toggle Auto Play",
                                             "Toggle Water",
                                             "Toggle Island",
                                             "Scale camera tween",
                                             "Scale bullet tween",
                                             "Scale ship info tween",
                                             "Scale ship sink time",
                                             "Scale coin tween",
                                             "Scale delay after Ship Info",
                                             "Scale Power Bar Speed",
                                             "Toggle Random map: False",
                                             "Toggle arena: False",
                                             "Toggle Game Params"};
  const auto texts = console.ButtonTexts();
  // Strictly greater, for two reasons: the iterator range below must not run past the end, and at
  // least one command has to follow the listed ones, such as the field commands looked up further
  // down.
  ASSERT_GT(texts.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + static_cast<long>(expected.size())),
            expected);
  EXPECT_NE(console.GetCheatCodeParam("Game/isAutoPlay: False"), nullptr)
      << "the run state's fields, on opening";
  EXPECT_NE(console.GetCheatCodeParam("PlayerSecret/levelGame"), nullptr);
  // Inputs hold text, so the defaults are compared as strings. Other tests press these two
  // commands without editing them and so depend on the defaults, for example 250 gold becoming
  // 1250.
  EXPECT_EQ(console.GetCheatCodeParam("Set Level")->inputParams[0].value, "20");
  EXPECT_EQ(console.GetCheatCodeParam("Add Gold")->inputParams[0].value, "1000");
}

// With the collection on, "Fixed Ship Id Receive" 3 makes every card ship 3: two draws give
// the first card at once and offer the second in the card popup. The advertisement's command
// takes the advertisement's card of each draw but the last, here the fixed ship 4.
TEST_F(ConsoleFlowTest, TheCardCommandsDrawFromTheShipCollection) {
  GameHarness::Options o;
  // Options are handed to the harness's constructor, so they have to be complete before it is
  // built.
  o.set = {"isHaveShipCollection=true"};
  GameHarness h(o);
  ASSERT_TRUE(WaitForTapToPlay(h));
  CheatCode& console = OpenConsole(h);
  // An entry in the dictionary is not enough to own a ship: it also needs a level or some progress
  // above zero. A ship with level 0 and progress 1 counts as owned, one with both at 0 does not,
  // and neither does any ship while there is no dictionary.
  auto owned = [&](int id) {
    const auto& ships = h.player().shipCollectibleDictionary;
    if (!ships) return false;
    auto it = ships->find(id);
    return it != ships->end() && (it->second.level > 0 || it->second.progressCount > 0);
  };
  const int bought = h.player().numberCardShipBuy;
  // Editing only fills in the text; pressing applies it. The fixed ship has to be pressed before
  // the draws, or the cards drawn would not be bound to ship 3.
  console.EditInput("Fixed Ship Id Receive", 0, "3");
  ASSERT_TRUE(console.Press("Fixed Ship Id Receive"));
  console.EditInput("Add Card Collection", 0, "2");
  ASSERT_TRUE(console.Press("Add Card Collection"));
  // Both draws are counted at once, including the second, whose card is still on offer in the
  // popup.
  EXPECT_EQ(h.player().numberCardShipBuy, bought + 2) << "two draws";
  EXPECT_TRUE(owned(3)) << "the first draw's card, the fixed ship";
  Tarsk::UIGroup* ui = Tarsk::BaseController::UI();
  // Stops the test before the popup is looked up through a null group.
  ASSERT_TRUE(ui && ui->GetGroupPopup());
  auto* popup = ui->GetGroupPopup()->GetPopup<Tarsk::PopupBuyShipChooseOne>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isShowing()) << "the last draw waits in the card popup";

  console.EditInput("Fixed Ads Ship Id Receive", 0, "4");
  ASSERT_TRUE(console.Press("Fixed Ads Ship Id Receive"));
  // With a count of 2, the first draw is the only one that takes the advertisement's card, so ship
  // 4 becoming owned can be traced to that single draw.
  console.EditInput("ADS Add Card Collection", 0, "2");
  ASSERT_TRUE(console.Press("ADS Add Card Collection"));
  EXPECT_TRUE(owned(4)) << "the advertisement's card";

  console.EditInput("Add Card Collection", 0, "none");
  // Read afresh, since the commands pressed above have moved the counter. The result of Press is
  // left unchecked here because only the counter matters.
  const int count = h.player().numberCardShipBuy;
  console.Press("Add Card Collection");
  EXPECT_EQ(h.player().numberCardShipBuy, count) << "a count that is not a number draws nothing";
}

TEST_F(ConsoleFlowTest, SetLevelOneResetsTheBattleToLevelOne) {
  GameHarness::Options o;
  // Starts the player on level 6, so that finding level 1 later is the command's doing and not the
  // default of a new player. RESET_CONFIG is raised after the write, so whatever listens to it
  // sees the new level.
  o.beforeStart = [](GameHarness& g) {
    g.player().levelGame = 6;
    Tarsk::EventController::RaiseEvent(GP::RESET_CONFIG);
  };
  GameHarness h(o);
  ASSERT_TRUE(WaitForTapToPlay(h));
  // Setting up the first level has already raised NEW_GAME, so the command is measured against
  // this count.
  const int games = h.Count(GP::NEW_GAME);
  CheatCode& console = OpenConsole(h);
  ASSERT_TRUE(console.EditInput("Set Level", 0, "1"));
  ASSERT_TRUE(console.Press("Set Level"));
  EXPECT_EQ(h.player().levelGame, 1);
  EXPECT_EQ(h.Count(GP::CHEAT_RESET_LEVEL), 1);
  EXPECT_EQ(h.Count(GP::NEW_GAME), games + 1) << "a new level is set up at once";
  // An open console keeps taps from the game, so it has to be closed before TapToPlay can start
  // the level.
  console.PressHide();
  // The first camera event came from the original level; the second belongs to the level the
  // command set up.
  ASSERT_TRUE(WaitForTapToPlay(h, 2));
  h.screen().TapToPlay();
  EXPECT_TRUE(h.StepUntilEvent(GP::READY_ALLY_AIM, 10.0f)) << "level 1 plays";
  EXPECT_EQ(h.player().levelGame, 1);
}

TEST_F(ConsoleFlowTest, AddGoldAddsToTheGoldAndTheScreenShowsIt) {
  GameHarness h;
  ASSERT_TRUE(WaitForTapToPlay(h));
  // A known amount makes the sum checkable: 250 plus the command's default input of 1000 gives
  // 1250.
  h.player().gold.floatValue = 250.0f;
  CheatCode& console = OpenConsole(h);
  const int updates = h.Count(GP::UPDATE_GOLD);
  ASSERT_TRUE(console.Press("Add Gold"));
  EXPECT_EQ(h.player().gold.IntValue(), 1250);
  EXPECT_EQ(h.Count(GP::UPDATE_GOLD), updates + 1);
  const engine::Text* shown = Tarsk::BaseController::UI()->textGold.Get();
  ASSERT_NE(shown, nullptr);
  // The expected text comes from the game's own number formatting, so this checks which amount is
  // shown and does not fix how it is written.
  EXPECT_EQ(shown->text, Tarsk::StringHelper::GetNumber(1250));
  console.EditInput("Add Gold", 0, "lots");
  console.Press("Add Gold");
  EXPECT_EQ(h.player().gold.IntValue(), 1250) << "a bad number adds nothing";
}

TEST_F(ConsoleFlowTest, OnADeviceTheCodeOpensTheConsoleAndToggleNoAdsTwiceBringsTheBannerBack) {
  GameHarness::Options o;
  o.deviceServices = true;
  GameHarness h(o);
  auto* services = Tarsk::Controllers::Get<Tarsk::ServicesController>();
  ASSERT_NE(services, nullptr);
  ASSERT_TRUE(services->adMediationSdk);
  // Asks the SDK which banners are visible and not the game's flags, so the checks below cover the
  // effect of the command and not just its bookkeeping. One visible banner is enough.
  const auto bannerShown = [&] {
    for (const auto& b : services->adMediationSdk->Banners())
      if (b.visible) return true;
    return false;
  };
  // The banner has to be seen first, otherwise its absence after the command would prove nothing.
  ASSERT_TRUE(h.StepUntil(bannerShown, 10.0f)) << "the device shows its banner";

  // The same three taps that open the console elsewhere; here they leave it hidden. The five that
  // follow continue the sequence and complete the eight, after which the code is asked for.
  CornerTaps(h, 3);
  CheatCode* console = CheatCode::Instance();
  ASSERT_NE(console, nullptr);
  EXPECT_EQ(console->showCheatCodeState(), ShowCheatCodeState::Hide) << "a device needs more";
  CornerTaps(h, 5);
  ASSERT_EQ(console->showCheatCodeState(), ShowCheatCodeState::ShowPasswordInput);
  // The added spaces check that blanks around the code are ignored. The console opens on the edit
  // itself, with no separate confirmation.
  console->EditPasswordInput(" " + accessCode + " ");
  ASSERT_EQ(console->showCheatCodeState(), ShowCheatCodeState::ShowCheatCode);

  Tarsk::ServiceData* data = services->serviceData();
  // A command is found by its current label, and this press changes it from "Toggle NoAds" to
  // "NoAds: True". The second press must therefore use the new text, and it leaves "NoAds: False".
  ASSERT_TRUE(console->Press("Toggle NoAds"));
  EXPECT_TRUE(data->isNoAds);
  EXPECT_TRUE(data->isNoAdsReward);
  EXPECT_NE(console->GetCheatCodeParam("NoAds: True"), nullptr);
  // Gives the game time to take the banner down before the SDK is asked.
  h.StepSeconds(1.0f);
  EXPECT_FALSE(bannerShown());

  // The ad SDK's debugger: the SDK has started, so its state and the game's calls show.
  ASSERT_TRUE(console->Press("AppLovin Mediation Debugger"));
  auto* debugger = console->gameObject()->GetComponentInChildren<TarskModules::MediationDebuggerView>(true);
  ASSERT_NE(debugger, nullptr);
  EXPECT_TRUE(debugger->isShown());
  const auto state = debugger->StateLines();
  // Fatal, because the next line reads the first element.
  ASSERT_FALSE(state.empty());
  EXPECT_EQ(state[0], "Initialised: yes");
  const auto calls = debugger->CallLines();
  // Only the start of each line is compared, so whatever text follows the name of the call does
  // not matter.
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& c) {
    return c.rfind("InitializeSdk", 0) == 0;
  })) << "the game's calls on the SDK";
  debugger->Hide();

  ASSERT_TRUE(console->Press("NoAds: True"));
  EXPECT_FALSE(data->isNoAds);
  EXPECT_FALSE(data->isNoAdsReward);
  EXPECT_NE(console->GetCheatCodeParam("NoAds: False"), nullptr);
  // The banner need not return in the frame of the press, so the test steps until it is visible or
  // the limit of 10 is reached.
  EXPECT_TRUE(h.StepUntil(bannerShown, 10.0f)) << "the banner is back";
}

TEST_F(ConsoleFlowTest, WhileTheConsoleIsOpenTapsDoNotReachTheGameAndClosingGivesThemBack) {
  GameHarness h;
  // The gesture's own taps land on the game; the level that counts starts with the console open.
  CheatCode& console = OpenConsole(h);
  // Pressed with its default level of 20, which sets up a new level while the console stays open.
  ASSERT_TRUE(console.Press("Set Level"));
  // Turns started by the gesture's own taps are already in this count, so a later rise can only
  // come from the taps that follow.
  const int turns = h.Count(GP::START_NEW_TURN);
  // Waits until the level can be started by a tap. Without this the taps below might go unheard
  // because the level is not ready, and the test would pass for the wrong reason.
  ASSERT_TRUE(WaitForTapToPlay(h, 2));
  h.screen().TapToPlay();
  h.StepSeconds(1.0f);
  h.screen().TapToPlay();
  h.StepSeconds(1.0f);
  EXPECT_EQ(h.Count(GP::START_NEW_TURN), turns) << "the taps went to the console";
  console.PressHide();
  // One frame lets the closing take effect before the next tap is sent.
  h.StepFrame();
  h.screen().TapToPlay();
  // The last argument is the total to wait for. With 2 turns counted before, the event has to
  // reach 3, so an earlier turn cannot satisfy it.
  EXPECT_TRUE(h.StepUntilEvent(GP::START_NEW_TURN, 2.0f, turns + 1)) << "the screen hears taps again";
}

TEST_F(ConsoleFlowTest, ToggleAutoPlayStartsTheBot) {
  GameHarness h;
  ASSERT_TRUE(WaitForTapToPlay(h));
  CheatCode& console = OpenConsole(h);
  ASSERT_TRUE(console.Press("Toggle Auto Play"));
  EXPECT_TRUE(h.game().isAutoPlay);
  EXPECT_TRUE(h.game().isDebugShowPlayCount);
  EXPECT_NE(console.GetCheatCodeParam("Auto Play: True"), nullptr);
  console.PressHide();
  // No tap is sent after the console closes, so a shot by the ally ship shows that the bot both
  // started the level and aimed.
  EXPECT_TRUE(h.StepUntilEvent(GP::ALLY_SHIP_SHOOT, 20.0f)) << "the bot starts the level and fires";

  // The label has kept its state while the console was closed, so the switch is now found as "Auto
  // Play: True".
  CheatCode& again = OpenConsole(h);
  ASSERT_TRUE(again.Press("Auto Play: True"));
  EXPECT_FALSE(h.game().isAutoPlay);
  EXPECT_NE(again.GetCheatCodeParam("Auto Play: False"), nullptr);
}

TEST_F(ConsoleFlowTest, ToggleRandomMapReloadsTheSceneAndKeepsTheSwitch) {
  GameHarness h;
  ASSERT_TRUE(WaitForTapToPlay(h));
  CheatCode& console = OpenConsole(h);
  ASSERT_TRUE(console.Press("Toggle NoAds"));  // a relabelled command of the scene about to go
  // Kept only to compare addresses after the reload; it must not be dereferenced once the scene is
  // gone.
  Tarsk::EventController* before = Tarsk::EventController::Instance();
  // Taken after the relabelling above, which changes a command's text but not how many commands
  // there are. The same number after the reload shows that the old scene's commands were removed
  // before the new scene's were added.
  const std::size_t commands = console.commands().size();
  ASSERT_TRUE(console.Press("Toggle Random map: False"));
  EXPECT_TRUE(h.game().isRandomMap);
  // The reload does not have to happen inside the press; two frames are given for it to take
  // place.
  h.StepFrames(2);
  EXPECT_NE(Tarsk::EventController::Instance(), before) << "the first scene was loaded again";
  ASSERT_TRUE(h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= 2; }, 10.0f)) << "and plays";
  EXPECT_TRUE(h.game().isRandomMap) << "the run state kept the switch";

  EXPECT_EQ(CheatCode::Instance(), &console) << "the console is kept across the reload";
  EXPECT_EQ(CountStartingWith(console, "Toggle Random map"), 1);
  EXPECT_NE(console.GetCheatCodeParam("Toggle Random map: True"), nullptr);
  EXPECT_EQ(console.GetCheatCodeParam("NoAds: True"), nullptr) << "the old scene's commands went with it";
  // The new scene registers its commands with their starting labels, although the setting itself
  // is still on. Label and state therefore differ until the next press, which turns the setting
  // from true to false and writes "NoAds: False".
  EXPECT_NE(console.GetCheatCodeParam("Toggle NoAds"), nullptr);
  EXPECT_EQ(console.commands().size(), commands);
  const Tarsk::ServiceData* data = Tarsk::Controllers::Get<Tarsk::ServicesController>()->serviceData();
  ASSERT_TRUE(data->isNoAds) << "still on from before the reload";
  ASSERT_TRUE(console.Press("Toggle NoAds")) << "the new scene's command acts";
  EXPECT_FALSE(data->isNoAds);
  EXPECT_NE(console.GetCheatCodeParam("NoAds: False"), nullptr);
}

TEST_F(ConsoleFlowTest, TheABDropdownChangesTheStoredVariantAndResetsTheConfiguration) {
  GameHarness h;
  ASSERT_TRUE(WaitForTapToPlay(h));
  auto* services = Tarsk::Controllers::Get<Tarsk::ServicesController>();
  CheatCode& console = OpenConsole(h);
  // The pointer is used again after a choice has been made, so this also relies on the choice
  // updating the command in place and not replacing it.
  TarskModules::CheatCodeParam* dropdown = console.GetCheatCodeParam("ab_boss_mode");
  ASSERT_NE(dropdown, nullptr);
  EXPECT_EQ(dropdown->dropdownParam.options.size(), 6u);
  // The dropdown opens on the stored variant; the second argument of GetValue is the value used
  // when none is stored.
  EXPECT_EQ(dropdown->dropdownParam.value, services->ABTest()->GetValue("ab_boss_mode", 0));

  const int resets = h.Count(GP::RESET_CONFIG);
  // The option's index is the value stored: choosing index 3 stores 3, and the selected text
  // becomes "boss_strong_v3".
  ASSERT_TRUE(console.ChooseOption("ab_boss_mode", 3));
  EXPECT_EQ(services->ABTest()->GetValue("ab_boss_mode", 0), 3);
  EXPECT_EQ(dropdown->dropdownParam.selected(), "boss_strong_v3");
  EXPECT_EQ(h.Count(GP::RESET_CONFIG), resets + 1);
  // These flags are not set by the test; they follow from the variant once the configuration has
  // been reset. Variant 3 gives a boss without the revive boss, and variant 0 gives no boss.
  EXPECT_TRUE(h.game().isHaveBoss);
  EXPECT_FALSE(h.game().isHaveReviveBoss);

  ASSERT_TRUE(console.ChooseOption("ab_boss_mode", 0));
  EXPECT_EQ(services->ABTest()->GetValue("ab_boss_mode", 0), 0);
  EXPECT_FALSE(h.game().isHaveBoss);
}

TEST_F(ConsoleFlowTest, OpeningASecondTimeDoesNotDuplicateTheFieldCommands) {
  GameHarness h;
  CheatCode& console = OpenConsole(h);
  // Taken after the first opening, when the commands for the fields have already been added.
  const std::size_t commands = console.commands().size();
  // Field commands carry their value in the label, and pressing one flips a boolean field. After
  // this press the command has to be looked up with "True".
  ASSERT_TRUE(console.Press("Game/isAutoPlay: False"));
  EXPECT_TRUE(h.game().isAutoPlay);
  // Written straight to the player, past the console, so the input can only show 4 if opening the
  // console reads the field again.
  h.player().levelOffset = 4;
  console.PressHide();
  h.StepFrame();
  OpenConsole(h);
  EXPECT_EQ(console.commands().size(), commands);
  EXPECT_EQ(CountStartingWith(console, "Game/isAutoPlay"), 1);
  EXPECT_NE(console.GetCheatCodeParam("Game/isAutoPlay: True"), nullptr);
  EXPECT_EQ(console.GetCheatCodeParam("Set Level Offset")->inputParams[0].value, "4")
      << "refreshed from the player on opening";
}

TEST_F(ConsoleFlowTest, ResetPlayerDataLeavesAFirstStartBehind) {
  // Shared by both games and declared outside the inner block, so the stored data outlives the
  // first harness, which is destroyed before the second one starts.
  auto store = std::make_shared<engine::MemoryPreferenceStore>();
  {
    GameHarness::Options o;
    o.store = store;
    GameHarness h(o);
    ASSERT_TRUE(WaitForTapToPlay(h));
    // Both values differ from what is expected of a first start, so any that survived the reset
    // would be noticed below.
    h.player().levelGame = 9;
    h.player().gold.floatValue = 5000.0f;
    h.backend().engine().SetPaused(true);  // the game goes to the background: it saves
    h.backend().engine().SetPaused(false);
    // Makes sure something was stored before the reset; otherwise the missing key checked
    // afterwards would mean nothing. Either key is enough.
    ASSERT_TRUE(store->HasKey("engineLogger.logEnabled") || store->HasKey("ab_boss_mode"));

    CheatCode& console = OpenConsole(h);
    ASSERT_TRUE(console.Press("RESET Player Data!!!!!"));
    // This flag marks the run as reset. Without it the save made on quitting would write level 9
    // and the 5000 gold back into the store that was just emptied.
    EXPECT_TRUE(h.game().isDebugReset);
    EXPECT_TRUE(h.backend().engine().quitRequested()) << "the game quits";
    EXPECT_FALSE(store->HasKey("ab_boss_mode"));
    h.backend().engine().Quit();  // what the host does next: the quit's own save is skipped
  }
  GameHarness::Options again;
  again.store = store;
  GameHarness next(again);
  EXPECT_EQ(next.player().levelGame, 1);
  // Checks only that the old amount is gone, so the test does not depend on how much gold a new
  // player gets.
  EXPECT_NE(next.player().gold.IntValue(), 5000);
  // The flag belongs to the run that ended. If it were carried over, the new game would also skip
  // its save on quitting.
  EXPECT_FALSE(next.game().isDebugReset);
}

TEST_F(ConsoleFlowTest, TheSwitchesAndToolsOfTheGameDoWhatTheirButtonsSay) {
  GameHarness h;
  ASSERT_TRUE(WaitForTapToPlay(h));
  CheatCode& console = OpenConsole(h);

  ASSERT_TRUE(console.Press("Toggle Debug Show Event Raise"));
  EXPECT_TRUE(Tarsk::CheatCodeController::debugShowEventRaise());
  // The second press uses the label left by the first and puts the switch back to false.
  ASSERT_TRUE(console.Press("Toggle Debug Show Event Raise: True"));
  EXPECT_FALSE(Tarsk::CheatCodeController::debugShowEventRaise());
  EXPECT_NE(console.GetCheatCodeParam("Toggle Debug Show Event Raise: False"), nullptr);

  Tarsk::GamePlayGroup& group = h.group();
  // The starting states are read and not assumed. Each expected label is the opposite of what was
  // read: with water on at first, the command must become "Water: False".
  const bool water = group.IsHaveWater(), island = group.IsHaveIsland();
  ASSERT_TRUE(console.Press("Toggle Water"));
  EXPECT_NE(group.IsHaveWater(), water);
  EXPECT_NE(console.GetCheatCodeParam(std::string("Water: ") + (water ? "False" : "True")), nullptr);
  ASSERT_TRUE(console.Press("Toggle Island"));
  EXPECT_NE(group.IsHaveIsland(), island);
  EXPECT_NE(console.GetCheatCodeParam(std::string("Island: ") + (island ? "False" : "True")), nullptr);

  ASSERT_TRUE(console.Press("Set Ally Side Cannons"));  // 5, as it starts
  EXPECT_EQ(h.player().sideCannon.level, 5);
  ASSERT_NE(h.ally(), nullptr);
  EXPECT_EQ(h.ally()->sideCannonsCount, 5) << "the side-cannon track's value is its level";

  // Commands pressed earlier in this test may have reset the level too, so only the rise caused by
  // the arena switch is counted.
  const int resets = h.Count(GP::CHEAT_RESET_LEVEL);
  ASSERT_TRUE(console.Press("Toggle arena: False"));
  EXPECT_TRUE(h.game().isHaveArena);
  EXPECT_EQ(h.Count(GP::CHEAT_RESET_LEVEL), resets + 1);
  EXPECT_NE(console.GetCheatCodeParam("Toggle arena: True"), nullptr);

  // The presentation speeds start at the active table's values and change only it.
  Tarsk::GameConfig* config = Tarsk::BaseController::Config();
  TarskModules::CheatCodeParam* camera = console.GetCheatCodeParam("Scale camera tween");
  ASSERT_NE(camera, nullptr);
  // The table's number is put through a formatter before it is compared, because the input holds
  // text and not a float.
  EXPECT_EQ(camera->inputParams[0].value, Tarsk::field_text::Format(config->designTweenScale.cameraMove));
  console.EditInput("Scale camera tween", 0, "0.25");
  console.Press("Scale camera tween");
  // 0.25 has an exact binary form, as does 3.5 below, so comparing the floats for equality is
  // reliable.
  EXPECT_EQ(config->designTweenScale.cameraMove, 0.25f);
  console.EditInput("Scale Power Bar Speed", 0, "3.5");
  console.Press("Scale Power Bar Speed");
  EXPECT_EQ(Tarsk::BaseController::Design()->powerBarSpeed, 3.5f);

  // The design-data button: no network here, so it reports no change at once.
  ASSERT_TRUE(console.Press("Download DATA"));
  EXPECT_NE(console.GetCheatCodeParam("Download DATA (last change: 0)"), nullptr);

  // A popup by its object's name.
  const TarskModules::CheatCodeParam* popups = console.GetCheatCodeParam("Open Popup");
  ASSERT_NE(popups, nullptr);
  const auto& list = Tarsk::BaseController::UI()->GetGroupPopup()->ListPopup();
  ASSERT_FALSE(list.empty());
  // The options follow the popup list one to one and in the same order, so a single index serves
  // for both the dropdown and the list.
  ASSERT_EQ(popups->dropdownParam.options.size(), list.size());
  EXPECT_EQ(popups->dropdownParam.options[0], list[0]->gameObject()->name());
  // Choosing the last entry also checks the upper end of the range. The list was found not to be
  // empty above, so the index cannot be -1.
  const int last = static_cast<int>(list.size()) - 1;
  ASSERT_TRUE(console.ChooseOption("Open Popup", last));
  EXPECT_TRUE(list[static_cast<std::size_t>(last)]->isShowing());

  // The scene inspector pair under the screen.
  ASSERT_TRUE(console.Press("Toggle Scene Inspector"));
  auto* tree =
      Tarsk::BaseController::UI()->gameObject()->GetComponentInChildren<TarskModules::RuntimeHierarchy>(true);
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->gameObject()->activeSelf());
  EXPECT_NE(console.GetCheatCodeParam("Toggle Scene Inspector: True"), nullptr);
  ASSERT_TRUE(console.Press("Toggle Scene Inspector: True"));
  EXPECT_FALSE(tree->gameObject()->activeSelf());

  // The player record as JSON in the log.
  engine::Log::SetFilter(engine::LogType::Log);
  engine::Log::ClearRecent();
  ASSERT_TRUE(console.Press("Print Player Secret"));
  EXPECT_TRUE(engine::Log::RecentContains("\"levelGame\":"));
}

TEST_F(ConsoleFlowTest, TheTestReminderAndTheGiftCodesLogViewerReachTheirControllers) {
  GameHarness h;
  ASSERT_TRUE(h.game().isHaveNotification) << "the concluded results turn reminders on";
  CheatCode& console = OpenConsole(h);
  TarskModules::CheatCodeParam* reminder = console.GetCheatCodeParam("Send Test Notification");
  ASSERT_NE(reminder, nullptr);
  ASSERT_EQ(reminder->inputParams.size(), 1u);
  EXPECT_EQ(reminder->inputParams[0].label, "Second");
  EXPECT_EQ(reminder->inputParams[0].value, "10");
  console.EditInput("Send Test Notification", 0, "3");
  ASSERT_TRUE(console.Press("Send Test Notification"));
  // Only the handover of the delay is checked, 3 in place of the default 10; the test does not
  // wait for a reminder to appear.
  EXPECT_EQ(Tarsk::Controllers::Get<Tarsk::NotificationController>()->testNotificationSeconds(), 3);
  console.PressHide();

  auto* viewer = console.gameObject()->GetComponentInChildren<TarskModules::LogViewer>(true);
  ASSERT_NE(viewer, nullptr);
  // The viewer has to be hidden at this point, or finding it shown at the end would say nothing
  // about the call.
  ASSERT_FALSE(viewer->isShown());
  ASSERT_TRUE(static_cast<bool>(Tarsk::GiftCodeController::LogViewer()));
  // The first pair of parentheses fetches the callable held by the gift code controller, the
  // second runs it. It was checked for a target just above.
  Tarsk::GiftCodeController::LogViewer()();
  EXPECT_TRUE(viewer->isShown());
}

TEST_F(ConsoleFlowTest, TheModuleControllerFindsTheConsoleAndReadsTheStoredLogSwitch) {
  auto store = std::make_shared<engine::MemoryPreferenceStore>();
  // Stored before the harness is built, because the switch has to be there when the game starts up
  // and sets the log filter.
  store->SetInt(TarskModules::ModuleController::LOG_ENABLED_KEY, 1);
  GameHarness::Options o;
  o.deviceServices = true;  // a device filters ordinary lines unless the switch says otherwise
  o.store = store;
  GameHarness h(o);
  EXPECT_EQ(engine::Log::Filter(), engine::LogType::Log);
  ASSERT_NE(TarskModules::ModuleController::instance(), nullptr);
  EXPECT_EQ(TarskModules::ModuleController::cheatCode(), CheatCode::Instance());
  EXPECT_NE(CheatCode::Instance(), nullptr);

  // The counterpart with an empty store. The filter is shared by the whole process, so starting
  // this second game has to move it from Log back to Warning even though the first harness still
  // exists.
  auto plain = std::make_shared<engine::MemoryPreferenceStore>();
  GameHarness::Options d;
  d.deviceServices = true;
  d.store = plain;
  GameHarness device(d);
  EXPECT_EQ(engine::Log::Filter(), engine::LogType::Warning);
}

}  // namespace
