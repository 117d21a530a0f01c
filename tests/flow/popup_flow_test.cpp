/*
 * Drives the settings, rating and gift code popups of the real game scene by pressing their
 * buttons, then checks what is shown, what the player record holds and which links were opened.
 * The fixture sets the application's identity, the settings and the link record, all of them
 * shared by the whole process, and resets them after each test. Each test describes its game
 * through the options helper, whose hooks run before the first frame. Building the harness starts
 * the game, and the popups are then looked up through the global controllers. So a harness must
 * exist before any of the lookup helpers is called.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/sound_group.hpp"
#include "data/data_controller.hpp"
#include "data/secure_preference_data_module.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/utils/json_text_module.hpp"
#include "harness/game_harness.hpp"
#include "harness/screen_controls.hpp"
#include "harness/scripted_aimer.hpp"
#include "platform/app/application.hpp"
#include "platform/app/link_opener.hpp"
#include "platform/app/settings.hpp"
#include "platform/core/game_object.hpp"
#include "services/services_controller.hpp"
#include "ui/popup/group_popup.hpp"
#include "ui/popup/popup_gift_code.hpp"
#include "ui/popup/popup_rating.hpp"
#include "ui/popup/popup_setting.hpp"
#include "ui/ui_group.hpp"

using harness::GameHarness;
using GP = Tarsk::EventList::GamePlay;

namespace {

constexpr const char* kVersion = "1.2.3";
constexpr const char* kIdentifier = "com.skarrow.test";
constexpr const char* kMailPrefix = "mailto:help@skarrow.invalid?subject=Skarrow%20IOS%20Support&body=";

// These shortcuts look the object up anew at each call and dereference it unchecked. A reference
// taken from one belongs to the current game and must not be kept for the next harness.
Tarsk::GroupPopup& Popups() { return *Tarsk::BaseController::UI()->GetGroupPopup(); }
Tarsk::PopupSetting& Setting() { return *Popups().GetPopupSetting(); }
Tarsk::PopupRating& Rating() { return *Popups().GetPopupRating(); }
Tarsk::PopupGiftCode& GiftCode() { return *Popups().GetPopupGiftCode(); }
Tarsk::ServicesController& Services() { return *Tarsk::Controllers::Get<Tarsk::ServicesController>(); }

// A null object counts as not shown; an object that is active itself but has a hidden parent does
// too.
bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

// The application's identity, the support address and a clean link record, as a build has them.
class PopupFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The identity is kept first, as the next calls overwrite it for the whole process.
    m_Version = engine::Application::version();
    m_Identifier = engine::Application::identifier();
    engine::Application::set_version(kVersion);
    engine::Application::set_identifier(kIdentifier);
    auto settings =
        engine::Settings::Parse(R"({"support_mail": "help@skarrow.invalid"})", "popup test settings");
    // A fatal failure here makes GoogleTest skip the test body, while TearDown still runs and puts
    // the identity back.
    ASSERT_TRUE(settings.ok()) << settings.error();
    engine::Settings::SetCurrent(*settings);
    engine::LinkOpener::ClearOpened();
  }
  void TearDown() override {
    engine::Application::set_version(m_Version);
    engine::Application::set_identifier(m_Identifier);
    // Back to empty settings, not to those that stood before the test.
    engine::Settings::SetCurrent(engine::Settings());
    engine::LinkOpener::ClearOpened();
  }

  // A game on `level`; `run` adjusts the run state and `before` the rest before the first frame.
  static GameHarness::Options Level(int level, std::function<void(Tarsk::Game&)> run = {},
                                    std::function<void(GameHarness&)> before = {}) {
    GameHarness::Options o;
    // The hooks are captured by value, since the options outlive this call and run when the
    // harness is built.
    o.beforeStart = [level, run, before](GameHarness& h) {
      h.player().levelGame = level;
      // An empty function tests false and is skipped. `run` comes before the reset event so that
      // its switches are in place when listeners react; `before` comes after it, so what it
      // installs is not touched by the reset.
      if (run) run(h.game());
      Tarsk::EventController::RaiseEvent(GP::RESET_CONFIG);
      if (before) before(h);
    };
    return o;
  }

  static std::vector<std::string> Opened() { return engine::LinkOpener::opened(); }

 private:
  std::string m_Version, m_Identifier;
};

TEST_F(PopupFlowTest, TheSettingsButtonOpensTheSettingsOverTheStartWhoseBackdropKeepsTapsFromTheGame) {
  GameHarness h(Level(2));
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME));
  const Tarsk::UIGroup* ui = Tarsk::BaseController::UI();
  ASSERT_TRUE(h.game().isHavePopupSetting);
  ASSERT_TRUE(h.screen().OpenSettings());
  Tarsk::PopupSetting& setting = Setting();
  EXPECT_TRUE(setting.isShowing());
  // On top of the screen (only the loading cover lies higher), and on top of its fellow popups.
  const auto& screenParts = ui->transform()->children();
  // Both `back()` and the index `size() - 2` below need at least two children. The last child is
  // drawn on top, so position in this list stands for height on the screen.
  ASSERT_GE(screenParts.size(), 2u);
  EXPECT_EQ(screenParts.back(), ui->loading->transform());
  EXPECT_EQ(screenParts[screenParts.size() - 2], Popups().transform());
  EXPECT_EQ(Popups().transform()->children().back(), setting.transform());

  // Beside the dialog's panel, where only the backdrop lies over the screen.
  const int turns = h.Count(GP::START_NEW_TURN);
  h.Tap({h.screenSize().x * 0.5f, h.screenSize().y * 0.08f});
  // A few frames for the tap to take effect; without them the unchanged count would prove nothing.
  h.StepFrames(3);
  EXPECT_EQ(h.Count(GP::START_NEW_TURN), turns) << "the tap landed on the backdrop, not on the game";

  ASSERT_TRUE(h.screen().Press(setting.buttonClose.Get()));
  EXPECT_FALSE(setting.isShowing());
  h.screen().TapToPlay();
  // The counterpart to the blocked tap: with the popup closed, a tap starts exactly one turn.
  EXPECT_EQ(h.Count(GP::START_NEW_TURN), turns + 1);
  EXPECT_FALSE(Shown(ui->btnSetting->gameObject())) << "the start screen's button goes with the start";
}

TEST_F(PopupFlowTest, WithoutTheSettingsSwitchTheStartShowsNoSettingsButton) {
  GameHarness h(Level(2, [](Tarsk::Game& g) { g.isHavePopupSetting = false; }));
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME));
  // The helper reports failure when there is no button to press, and the popup must stay closed as
  // well.
  EXPECT_FALSE(h.screen().OpenSettings());
  EXPECT_FALSE(Setting().isShowing());
}

TEST_F(PopupFlowTest, TheTogglesFlipTheSettingsOfThePlayerRecordWhichAreSavedWithIt) {
  GameHarness h(Level(2));
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME));
  // The starting values matter: sound on and vibration off, so one press on each moves them in
  // opposite directions and a mix-up of the two would show.
  ASSERT_TRUE(h.player().sound);
  ASSERT_FALSE(h.player().virbrate);
  ASSERT_TRUE(h.screen().OpenSettings());
  Tarsk::ActiveButton& sound = *Setting().btnSound;
  Tarsk::ActiveButton& vibration = *Setting().btnVirbrate;
  // Each toggle has two pictures, one per state, and just one of them may be visible.
  EXPECT_TRUE(Shown(sound.on.Get()));
  EXPECT_FALSE(Shown(sound.off.Get()));
  EXPECT_FALSE(Shown(vibration.on.Get()));
  EXPECT_TRUE(Shown(vibration.off.Get()));

  ASSERT_TRUE(h.screen().Press(sound.btn.Get()));
  ASSERT_TRUE(h.screen().Press(vibration.btn.Get()));
  EXPECT_FALSE(h.player().sound);
  EXPECT_TRUE(h.player().virbrate);
  EXPECT_FALSE(Shown(sound.on.Get()));
  EXPECT_TRUE(Shown(sound.off.Get()));
  EXPECT_TRUE(Shown(vibration.on.Get()));

  // The player leaves the game: the record is written to the store and reads back so.
  h.backend().engine().SetPaused(true);
  // A separate store object reads the saved data back, so the check does not lean on the live
  // record in memory.
  Tarsk::SecurePreferenceDataModule store(std::make_shared<Tarsk::JsonTextModule>());
  std::string error;
  // A failed read gives a null result and fills `error`, which the assertion prints.
  auto saved = store.GetObject<Tarsk::PlayerSecret>(Tarsk::DataController::PLAYER_DATA_KEY, nullptr, &error);
  ASSERT_TRUE(saved) << error;
  EXPECT_FALSE(saved->sound);
  EXPECT_TRUE(saved->virbrate);

  // Twice back to where it was.
  h.backend().engine().SetPaused(false);
  // The second press has to restore the first state, which also shows that the popup still works
  // after the pause.
  ASSERT_TRUE(h.screen().Press(sound.btn.Get()));
  EXPECT_TRUE(h.player().sound);
  EXPECT_TRUE(Shown(sound.on.Get()));
}

TEST_F(PopupFlowTest, WithTheSoundSwitchedOffTheBattleIsSilent) {
  for (const bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    // A new game for each pass, so the switch pressed in one pass is not already pressed in the
    // other.
    GameHarness h(Level(2));
    ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME));
    ASSERT_TRUE(h.game().isHaveSound);
    ASSERT_TRUE(h.screen().OpenSettings());
    if (!soundOn) {
      ASSERT_TRUE(h.screen().Press(Setting().btnSound->btn.Get()));
    }
    ASSERT_TRUE(h.screen().Press(Setting().btnWithdraw.Get()));
    EXPECT_FALSE(Setting().isShowing());

    const engine::AudioSource& source = *Tarsk::BaseController::Sound()->audioSource;
    // Taken after the popup has closed, so that sounds made until then do not count as battle
    // sounds.
    const int before = source.playCount();
    harness::ScriptedAimer aimer(h, 0.0f);
    // The level must be played to a result; a battle cut short could pass the silent case for the
    // wrong reason.
    ASSERT_TRUE(aimer.PlayLevel().has_value());
    if (soundOn) {
      EXPECT_GT(source.playCount(), before) << "cannons, hits and sinkings are heard";
    } else {
      EXPECT_EQ(source.playCount(), before);
    }
  }
}

// Nothing answers the prompt in this test, so it may stay open throughout. That is why shows are
// counted by a listener instead of asking whether the popup is showing.
TEST_F(PopupFlowTest, TheRatingPromptComesAtLevelsThirtySixtyAndNinetyOnceEach) {
  int shows = 0;
  GameHarness h(Level(
      30, [](Tarsk::Game& g) { g.isHavePopupRating = true; },
      [&shows](GameHarness&) { Rating().onPopupShow.AddListener([&shows] { ++shows; }); }));
  EXPECT_EQ(shows, 1) << "the first level's new game at level 30";
  EXPECT_TRUE(Rating().isShowing());

  struct Step {
    int level;
    int newShows;
  };
  // The count starts at 1 from the launch. The first 60 makes it 2 and the first 90 makes it 3;
  // the repeats add nothing, and neither do 120 and 150, though they are multiples of thirty.
  const Step steps[] = {{30, 0}, {31, 0}, {45, 0}, {60, 1}, {60, 0}, {90, 1}, {90, 0}, {120, 0}, {150, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE("level " + std::to_string(s.level));
    const int before = shows;
    h.player().levelGame = s.level;
    // Raising the event by hand stands in for playing up to that level.
    Tarsk::EventController::RaiseEvent(GP::NEW_GAME);
    h.StepFrame();
    EXPECT_EQ(shows - before, s.newShows);
  }
  // A level is recorded once its prompt was shown, in the order met, even though the player gave
  // no answer.
  EXPECT_EQ(h.player().levelShowRate, (std::vector<int>{30, 60, 90}));
  EXPECT_FALSE(h.player().isRated);
  EXPECT_TRUE(Opened().empty());
}

TEST_F(PopupFlowTest, AnsweringThePromptEndsItForGoodAndLoveItOpensTheStorePage) {
  struct Case {
    const char* answer;
    bool loveIt;
  };
  for (const Case& c : {Case{"LOVE IT", true}, Case{"NO, THANKS", false}}) {
    SCOPED_TRACE(c.answer);
    // The link record is shared by the process, so the first case's store page must not leak into
    // the second.
    engine::LinkOpener::ClearOpened();
    GameHarness h(Level(30, [](Tarsk::Game& g) { g.isHavePopupRating = true; }));
    Tarsk::PopupRating& rating = Rating();
    ASSERT_TRUE(rating.isShowing());
    engine::Button* button = c.loveIt ? rating.btnLoveIt.Get() : rating.btnNoThanks.Get();
    ASSERT_TRUE(h.screen().Press(button));
    EXPECT_TRUE(h.player().isRated);
    EXPECT_FALSE(rating.isShowing());
    // The address ends in the identifier that SetUp installed.
    const std::vector<std::string> store{"market://details?id=com.skarrow.test"};
    EXPECT_EQ(Opened(), c.loveIt ? store : std::vector<std::string>{});

    // 60 is a level that would prompt an unrated player, so silence here can only come from the
    // answer given.
    h.player().levelGame = 60;
    Tarsk::EventController::RaiseEvent(GP::NEW_GAME);
    h.StepFrame();
    EXPECT_FALSE(rating.isShowing()) << "never again once answered";
  }
}

TEST_F(PopupFlowTest, WithoutThePromptSwitchALevelIsNotSpentOnIt) {
  GameHarness h(Level(30));
  ASSERT_FALSE(h.game().isHavePopupRating);
  EXPECT_FALSE(Rating().isShowing());
  // The list is optional: both no list and an empty one mean that no level has been used up.
  EXPECT_TRUE(!h.player().levelShowRate || h.player().levelShowRate->empty());
  // Still at level 30: had the first new game recorded it, the prompt would not come now.
  h.game().isHavePopupRating = true;
  Tarsk::EventController::RaiseEvent(GP::NEW_GAME);
  h.StepFrame();
  EXPECT_TRUE(Rating().isShowing());
}

TEST_F(PopupFlowTest, TheSupportMailNamesTheVersionTheAbGroupAndTheAdvertisingId) {
  GameHarness h(Level(2));
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME));
  ASSERT_TRUE(h.screen().OpenSettings());
  // The platform answers a moment later; the identifier is kept in the record.
  ASSERT_TRUE(h.StepUntil([&] { return h.player().userIDFA.has_value(); }, 5.0f));
  const std::string idfa = *h.player().userIDFA;
  EXPECT_EQ(idfa, Services().advertisingIdSdk->deviceIdentifier());

  // The group shows as the last two characters of the variant the stored value selects.
  struct Case {
    int stored;
    const char* group;
  };
  // Values 0 to 5 give the variant of that number. 7 gives v1, as a wrap over six variants would
  // (7 - 6 = 1), and a negative value gives no group at all.
  const Case cases[] = {{0, "v0"}, {3, "v3"}, {5, "v5"}, {7, "v1"}, {-1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::LinkOpener::ClearOpened();
    // Changed while the popup is open: the group is worked out at each press, so the settings need
    // not be opened again.
    Services().DataNormal()->SetInt("ab_boss_mode", c.stored);
    EXPECT_EQ(Tarsk::PopupSetting::GetAbVersion(), c.group);
    ASSERT_TRUE(h.screen().Press(Setting().btnFeedback.Get()));
    // For the stored value 3 the body decodes to "Skarrow 1.2.3-v3-" and the identifier, then an
    // empty line and "Hello, ". With -1 the group is empty but its separators stay, which leaves
    // two hyphens in a row.
    EXPECT_EQ(Opened(), std::vector<std::string>{std::string(kMailPrefix) + "Skarrow%201.2.3-" + c.group +
                                                 "-" + idfa + "%0A%0AHello%2C%20%0A"});
  }

  // Support gets a copy of the record as it stood.
  auto copy = Tarsk::Controllers::Get<Tarsk::DataController>()->GetPlayerFeedbackData();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->levelGame, h.player().levelGame);
  EXPECT_EQ(copy->userIDFA, idfa);

  // Known now: a second opening only logs it.
  ASSERT_TRUE(h.screen().Press(Setting().btnWithdraw.Get()));
  ASSERT_TRUE(h.screen().OpenSettings());
  // Time for a second request to turn up, if the opening had made one.
  h.StepSeconds(1.0f);
  EXPECT_EQ(Services().advertisingIdSdk->callLog().Count("RequestAdvertisingIdentifier"), 1u);
}

TEST_F(PopupFlowTest, WithoutAnAdvertisingIdTheMailsFirstLineEndsAfterTheAbGroup) {
  std::shared_ptr<engine::sdk::AdvertisingIdSdk> sdk;
  // Installed before the first frame, so the game's only request goes to this service. The outer
  // pointer lets the test wait on it and read its calls.
  GameHarness h(Level(2, {}, [&sdk](GameHarness&) {
    engine::sdk::AdvertisingIdConfig limited;
    limited.trackingEnabled = false;
    sdk = std::make_shared<engine::sdk::AdvertisingIdSdk>(limited);
    Services().advertisingIdSdk = sdk;
    Services().DataNormal()->SetInt("ab_boss_mode", 2);
  }));
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME));
  ASSERT_TRUE(h.screen().OpenSettings());
  h.StepSeconds(1.0f);
  // The answer arrives outside the game's frames: first wait for the service to finish, then step
  // one frame so the game can take it in.
  sdk->WaitIdle();
  h.StepFrame();
  EXPECT_EQ(sdk->callLog().Count("RequestAdvertisingIdentifier"), 1u);
  EXPECT_FALSE(h.player().userIDFA.has_value()) << "a blank answer is not kept";

  ASSERT_TRUE(h.screen().Press(Setting().btnFeedback.Get()));
  // The hyphen before the identifier goes with it: the first line decodes to "Skarrow 1.2.3-v2".
  EXPECT_EQ(Opened(),
            std::vector<std::string>{std::string(kMailPrefix) + "Skarrow%201.2.3-v2%0A%0AHello%2C%20%0A"});
  // The copy for support is made even when there is no identifier to put in it.
  EXPECT_TRUE(Tarsk::Controllers::Get<Tarsk::DataController>()->GetPlayerFeedbackData());
}

TEST_F(PopupFlowTest, TheGiftCodeButtonSwapsTheSettingsForAFreshGiftCodePopup) {
  GameHarness h(Level(2));
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME));
  ASSERT_TRUE(h.screen().OpenSettings());
  ASSERT_TRUE(h.screen().Press(Setting().btnGiftCode.Get()));
  Tarsk::PopupGiftCode& gift = GiftCode();
  EXPECT_FALSE(Setting().isShowing());
  ASSERT_TRUE(gift.isShowing());
  EXPECT_EQ(gift.inputField->text(), "");
  EXPECT_EQ(gift.txtHint->text, "ENTER GIFT CODE HERE");

  // Both texts are spoiled on purpose. The same popup object is opened again below, so they would
  // still be there if opening did not reset them.
  gift.inputField->SetText("SEAWORTHY");
  gift.txtHint->text = "THIS CODE HAS EXPIRED";
  ASSERT_TRUE(h.screen().Press(gift.buttonClose.Get()));
  EXPECT_FALSE(gift.isShowing());
  ASSERT_TRUE(h.screen().OpenSettings());
  ASSERT_TRUE(h.screen().Press(Setting().btnGiftCode.Get()));
  EXPECT_EQ(gift.inputField->text(), "");
  EXPECT_EQ(gift.txtHint->text, "ENTER GIFT CODE HERE");
}

}  // namespace
