// The console on its own: its command list, the opening gesture, the access code, the state
// switch, the search, the field commands and the built-in tools. The module tree is the
// scene's own (ModuleController, console, tools), on a headless engine of 1080x1920.
#include "devtools/cheat_code.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/cheat.hpp"
#include "devtools/fps_display.hpp"
#include "devtools/log_viewer.hpp"
#include "devtools/runtime_hierarchy.hpp"
#include "devtools/runtime_inspector.hpp"
#include "framework/module_controller.hpp"
#include "platform/app/application.hpp"
#include "platform/app/settings.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/core/time.hpp"
#include "platform/log/log.hpp"
#include "platform/store/memory_preference_store.hpp"
#include "platform/ui/event_system.hpp"
#include "scene/developer_tools.hpp"
#include "scene/game_scene.hpp"

using TarskModules::CheatCode;
using TarskModules::CheatCodeParam;
using TarskModules::CheatCodeType;
using TarskModules::InputParam;
using TarskModules::ShowCheatCodeState;

namespace {

// SetUp puts this into the settings. It is all lower case, so typing it in capitals shows that
// case is ignored.
constexpr const char* kCode = "k3y9harbr";

// A record of the kinds of fields the console makes commands for, and some it does not.
struct Sample {
  bool flag = false;
  int count = 3;
  std::string name = "x";  // not a plain field
  long big = 5;
  float speed = 0.5f;
  double ratio = 0.25;
  // Fields are passed by reference, so a command writes into the live record. The order of the
  // calls is also the order of the commands.
  template <class V>
  void Visit(V& v) {
    v.Field("flag", flag);
    v.Field("count", count);
    v.Field("name", name);
    v.Field("big", big);
    v.Field("speed", speed);
    v.Field("ratio", ratio);
    // A computed value has no storage to write to, so no command is expected for it.
    v.Property("twice", [this] { return count * 2; });
  }
};

class CheatCodeTest : public ::testing::Test {
 protected:
  // Environment, store and settings are in place before the modules are built and stepped for one
  // frame, so the console starts with this test's code. The environment is Device, the stricter
  // one for the opening gesture.
  void SetUp() override {
    engine::Log::SetConsoleEcho(false);
    skarrow::scene::ResetGameRegistries();
    engine::Application::set_environment(engine::Environment::Device);
    engine::PreferenceStore::SetCurrent(store);
    // The code is pasted into the JSON as it is, so it must not contain quotes or backslashes.
    auto settings =
        engine::Settings::Parse(std::string("{\"console_access_code\": \"") + kCode + "\"}", "test");
    ASSERT_TRUE(settings.ok());
    engine::Settings::SetCurrent(settings.value());
    skarrow::scene::DeveloperTools::BuildModules(backend.scene());
    backend.StepFrame();
    console = CheatCode::Instance();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
    // pointer without checking it.
    ASSERT_NE(console, nullptr);
  }
  // Settings, environment and time scale are process-wide. The tools test, for one, leaves the
  // time scale at 0.5, which would slow the frames of later tests.
  void TearDown() override {
    skarrow::scene::ResetGameRegistries();
    engine::Settings::SetCurrent(engine::Settings());
    engine::Application::set_environment(engine::Environment::Device);
    engine::Time::set_timeScale(1.0f);
  }

  // A release at a fraction of the screen (x from the left, y from the bottom).
  void Release(float fx, float fy) { console->OnPointerRelease({fx * 1080.0f, fy * 1920.0f}); }
  // Goes round bottom-left, top-left and top-right, so eight releases end on top-left. In pixels
  // the first is at (54, 96) and the second at (54, 1824).
  void Corners(int n) {
    const float corners[3][2] = {{0.05f, 0.05f}, {0.05f, 0.95f}, {0.95f, 0.95f}};
    for (int i = 0; i < n; ++i) Release(corners[i % 3][0], corners[i % 3][1]);
  }
  // Some labels carry a state, such as "Sample/flag: False", so counting by prefix also finds a
  // command that was relabelled.
  int CountStartingWith(const std::string& prefix) const {
    const auto texts = console->ButtonTexts();
    return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                          [&](const std::string& t) { return t.rfind(prefix, 0) == 0; }));
  }

  std::shared_ptr<engine::MemoryPreferenceStore> store = std::make_shared<engine::MemoryPreferenceStore>();
  engine::HeadlessBackend backend;
  // Not owned here: the console belongs to the scene, so the pointer is good only while the
  // backend lives.
  CheatCode* console = nullptr;
};

TEST_F(CheatCodeTest, TheBuiltInCommandsComeFirstInTheirOrder) {
  const std::vector<std::string> expected = {"Show Reporter", "Show FPS", "Toggle Debug Log", "Time Scale",
                                             "AppLovin Mediation Debugger"};
  EXPECT_EQ(console->ButtonTexts(), expected);
  EXPECT_EQ(console->GetCheatCodeParam("Time Scale")->type, CheatCodeType::ButtonWithInputText);
  // This starting text is what the tools test applies when it presses the button without editing.
  EXPECT_EQ(console->GetCheatCodeParam("Time Scale")->inputParams[0].value, "2");
  EXPECT_EQ(console->showCheatCodeState(), ShowCheatCodeState::Hide);
}

TEST_F(CheatCodeTest, AddingATextAgainKeepsOnlyTheLaterCommandAtTheEnd) {
  // Tells the two actions apart: 1 would mean that the replaced command still runs.
  int pressed = 0;
  console->AddCheatCodeButton("A", [&](CheatCodeParam&) { pressed = 1; });
  console->AddCheatCodeButtonWithInput("B", nullptr, {InputParam{"n", "1"}});
  // The last argument is the index of the option selected at first, here "y".
  console->AddCheatCodeButtonWithDropdown(
      "A", [&](CheatCodeParam&) { pressed = 2; }, {"x", "y"}, 1);
  const auto texts = console->ButtonTexts();
  ASSERT_GE(texts.size(), 2u);
  // The first "A" stood before "B". Adding it again removes that one and appends the new one, so
  // A, B becomes B, A.
  EXPECT_EQ(texts[texts.size() - 2], "B");
  EXPECT_EQ(texts.back(), "A");
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "A"), 1);
  CheatCodeParam* a = console->GetCheatCodeParam("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->type, CheatCodeType::ButtonWithDropdown);
  EXPECT_EQ(a->dropdownParam.selected(), "y");
  // Choosing an option also runs the command's action, with no separate press.
  EXPECT_TRUE(console->ChooseOption("A", 0));
  EXPECT_EQ(pressed, 2);
  EXPECT_EQ(a->dropdownParam.selected(), "x");
  // Two options give the indices 0 and 1. An index past the end is refused and the selection
  // stays.
  EXPECT_FALSE(console->ChooseOption("A", 2)) << "no third option";

  EXPECT_EQ(console->GetCheatCodeParam("a"), nullptr) << "texts match exactly";
  // The pointer taken above is not used past this point, as its command leaves the list.
  console->RemoveCheatCodeButtonByName("A");
  EXPECT_EQ(console->GetCheatCodeParam("A"), nullptr);
  EXPECT_FALSE(console->Press("A"));
  EXPECT_TRUE(console->Press("B")) << "a command without an action is pressed without effect";
}

TEST_F(CheatCodeTest, TheCornerGestureCountsOnlyUnbrokenRunsOfCornerReleases) {
  struct Case {
    const char* what;
    engine::Environment env;
    bool codeEntered;
    std::vector<std::pair<float, float>> releases;
    ShowCheatCodeState expected;
  };
  // The edge point is at x = 216 of 1080 pixels, exactly a fifth of the width, and shows that this
  // limit itself lies outside the corner.
  const std::pair<float, float> bl{0.05f, 0.05f}, tl{0.05f, 0.95f}, tr{0.95f, 0.95f}, mid{0.5f, 0.5f},
      br{0.95f, 0.05f}, edge{0.2f, 0.05f};
  // The three broken runs hold eight counting corners in all, but only four in a row on either
  // side of the odd release. A counter that ignored the break would reach eight and show the
  // prompt. The last case uses one corner three times, so the corners need not differ.
  const std::vector<Case> cases = {
      {"three corners open it in development",
       engine::Environment::Development,
       false,
       {bl, tl, tr},
       ShowCheatCodeState::ShowCheatCode},
      {"three corners do nothing on a device",
       engine::Environment::Device,
       false,
       {bl, tl, tr},
       ShowCheatCodeState::Hide},
      {"eight corners on a device ask for the code",
       engine::Environment::Device,
       false,
       {bl, tl, tr, bl, tl, tr, bl, tl},
       ShowCheatCodeState::ShowPasswordInput},
      {"a middle tap among eight starts the count again",
       engine::Environment::Device,
       false,
       {bl, tl, tr, bl, mid, tl, tr, bl, tl},
       ShowCheatCodeState::Hide},
      {"the bottom-right corner does not count",
       engine::Environment::Device,
       false,
       {bl, tl, tr, bl, br, tl, tr, bl, tl},
       ShowCheatCodeState::Hide},
      {"a fifth of the width is not yet a corner",
       engine::Environment::Device,
       false,
       {bl, tl, tr, bl, edge, tl, tr, bl, tl},
       ShowCheatCodeState::Hide},
      {"once the code was entered three corners open it",
       engine::Environment::Device,
       true,
       {tr, tr, tr},
       ShowCheatCodeState::ShowCheatCode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Application::set_environment(c.env);
    console->SetCheatCodeState(ShowCheatCodeState::Hide);
    // An entered code stays in force for this console and lowers the count needed on a device from
    // eight to three. The case that enters it therefore has to come last, or the device cases
    // after it would open the console.
    if (c.codeEntered && !console->HaveInputPassword()) {
      // The code is accepted only while the prompt is showing, so the state passes through the
      // prompt first.
      console->SetCheatCodeState(ShowCheatCodeState::ShowPasswordInput);
      console->EditPasswordInput(kCode);
      console->SetCheatCodeState(ShowCheatCodeState::Hide);
    }
    Release(0.5f, 0.5f);  // every case starts from a broken run
    for (const auto& [x, y] : c.releases) Release(x, y);
    EXPECT_EQ(console->showCheatCodeState(), c.expected);
  }
}

TEST_F(CheatCodeTest, TheAccessCodeOpensTheConsoleInAnyCaseWithSpacesAndAWrongOneLeavesThePrompt) {
  Corners(8);
  ASSERT_EQ(console->showCheatCodeState(), ShowCheatCodeState::ShowPasswordInput);
  // The field reports its text while it is being typed. A code that lacks its last letter must
  // therefore neither match nor close the prompt.
  console->EditPasswordInput("k3y9harb");
  console->EditPasswordInput("k3y9harbx");
  EXPECT_EQ(console->showCheatCodeState(), ShowCheatCodeState::ShowPasswordInput)
      << "a wrong code: the prompt stays";
  EXPECT_FALSE(console->HaveInputPassword());
  // Spaces and the line break around the text are dropped, and the case of the letters is ignored.
  console->EditPasswordInput("  K3Y9HARBR \n");
  EXPECT_EQ(console->showCheatCodeState(), ShowCheatCodeState::ShowCheatCode);
  EXPECT_TRUE(console->HaveInputPassword());

  // Hiding closes the console but keeps the fact that the code was entered, so the shorter gesture
  // works even though the environment is Device.
  console->PressHide();
  Corners(3);
  EXPECT_EQ(console->showCheatCodeState(), ShowCheatCodeState::ShowCheatCode)
      << "for the rest of the run, three corners";
}

TEST_F(CheatCodeTest, TheCodeTypedOutsideThePromptOrWithoutASettingOpensNothing) {
  // The console is hidden, so even the right code has no effect.
  console->EditPasswordInput(kCode);
  EXPECT_EQ(console->showCheatCodeState(), ShowCheatCodeState::Hide);
  // With no code set the gesture still brings up the prompt, but nothing typed there may match,
  // not even an empty text.
  console->SetAccessCode("");
  Corners(8);
  console->EditPasswordInput("");
  EXPECT_EQ(console->showCheatCodeState(), ShowCheatCodeState::ShowPasswordInput)
      << "an empty setting is no code that an empty field matches";
}

TEST_F(CheatCodeTest, OpeningAndClosingSwitchTheUiInputAndTellTheListeners) {
  std::vector<std::string> heard;
  console->onCheatCodeOpen.push_back([&] { heard.push_back("open"); });
  console->onCheatCodeClose.push_back([&] { heard.push_back("close"); });
  console->onCheatCodeStateChange.push_back([&] { heard.push_back("change"); });
  // Input starts enabled. Otherwise the checks below could pass on a state left over from
  // elsewhere.
  ASSERT_TRUE(engine::EventSystem::IsInputEnabled());
  EXPECT_FALSE(console->haveOpenedCheatCode);

  console->SetCheatCodeState(ShowCheatCodeState::ShowPasswordInput);
  EXPECT_FALSE(engine::EventSystem::IsInputEnabled());
  EXPECT_TRUE(console->haveOpenedCheatCode) << "the prompt counts as opening";
  console->SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
  EXPECT_FALSE(engine::EventSystem::IsInputEnabled());
  console->SetCheatCodeState(ShowCheatCodeState::Hide);
  EXPECT_TRUE(engine::EventSystem::IsInputEnabled());
  // Showing the prompt gives change and open, going on to the console gives change alone, and
  // hiding gives change and close. The change listeners run before the more specific ones.
  const std::vector<std::string> expected = {"change", "open", "change", "change", "close"};
  EXPECT_EQ(heard, expected) << "from the prompt to the console is no second opening";
}

TEST_F(CheatCodeTest, AToolLeftOnScreenKeepsTheGameDeafUntilItGoesToo) {
  console->SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
  auto* viewer = console->gameObject()->GetComponentInChildren<TarskModules::LogViewer>(true);
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(console->Press("Show Reporter"));
  // Showing a tool hides the console, which by itself would give the input back. The visible
  // viewer holds it off until it is hidden too.
  EXPECT_EQ(console->showCheatCodeState(), ShowCheatCodeState::Hide);
  EXPECT_FALSE(engine::EventSystem::IsInputEnabled()) << "the log viewer covers the screen";
  viewer->Hide();
  EXPECT_TRUE(engine::EventSystem::IsInputEnabled());
}

TEST_F(CheatCodeTest, TheSearchShowsTheCommandsHoldingItsTextInAnyCase) {
  console->AddCheatCodeButton("Toggle Water", nullptr);
  console->AddCheatCodeButton("NoAds: TOGGLE", nullptr);
  // This one lacks the search text and must drop out of the result.
  console->AddCheatCodeButton("Add Gold", nullptr);
  console->EditSearch("toggle");
  std::vector<std::string> shown;
  for (const auto& p : console->VisibleCommands()) shown.push_back(p->buttonText);
  // The match may be anywhere in the label and the order of the list is kept, so a built-in
  // command comes first.
  const std::vector<std::string> expected = {"Toggle Debug Log", "Toggle Water", "NoAds: TOGGLE"};
  EXPECT_EQ(shown, expected);
  console->EditSearch("");
  EXPECT_EQ(console->VisibleCommands().size(), console->commands().size());
}

TEST_F(CheatCodeTest, FieldCommandsSetThePlainFieldsAndABadNumberChangesNothing) {
  Sample s;
  console->AddCheatCodeFromObject("Sample", s);
  const auto texts = console->ButtonTexts();
  // The last six labels are the class toggle and the five plain fields. The string and the
  // computed property get none.
  const std::vector<std::string> tail(texts.end() - 6, texts.end());
  const std::vector<std::string> expected = {"Toggle Sample Params", "Sample/flag: False", "Sample/count",
                                             "Sample/big",           "Sample/speed",       "Sample/ratio"};
  EXPECT_EQ(tail, expected) << "plain fields only, in the record's order";
  EXPECT_EQ(console->GetCheatCodeParam("Sample/count")->inputParams[0].value, "3");
  EXPECT_EQ(console->GetCheatCodeParam("Sample/speed")->inputParams[0].value, "0.5");

  // Pressing a bool command flips the field and changes its own label, so later lookups must use
  // the new text.
  EXPECT_TRUE(console->Press("Sample/flag: False"));
  EXPECT_TRUE(s.flag);
  EXPECT_NE(console->GetCheatCodeParam("Sample/flag: True"), nullptr) << "relabelled with the new value";

  struct Edit {
    const char* command;
    const char* text;
  };
  // The first number has spaces to trim and the second does not fit 32 bits. 1.25 and 0.125 are
  // exact in binary, so the results can be compared with plain equality.
  for (const Edit& e : {Edit{"Sample/count", " 12 "}, Edit{"Sample/big", "-9000000000"},
                        Edit{"Sample/speed", "1.25"}, Edit{"Sample/ratio", "0.125"}}) {
    // Editing only changes the command's text. The press is what writes it to the field.
    ASSERT_TRUE(console->EditInput(e.command, 0, e.text));
    ASSERT_TRUE(console->Press(e.command));
  }
  EXPECT_EQ(s.count, 12);
  EXPECT_EQ(s.big, -9000000000L);
  EXPECT_EQ(s.speed, 1.25f);
  EXPECT_EQ(s.ratio, 0.125);

  // A fraction for an int, a word, a number too large for an int, a text that many parsers accept
  // as a float, and nothing at all: each must leave the field as it was.
  for (const Edit& e :
       {Edit{"Sample/count", "1.5"}, Edit{"Sample/count", "abc"}, Edit{"Sample/count", "99999999999"},
        Edit{"Sample/speed", "nan"}, Edit{"Sample/speed", ""}}) {
    SCOPED_TRACE(e.text);
    console->EditInput(e.command, 0, e.text);
    console->Press(e.command);
  }
  EXPECT_EQ(s.count, 12);
  EXPECT_EQ(s.speed, 1.25f);
}

TEST_F(CheatCodeTest, FieldCommandsAddedAgainAreNeverDuplicated) {
  Sample s;
  console->AddCheatCodeFromObject("Sample", s);
  const std::size_t size = console->commands().size();
  console->Press("Sample/flag: False");           // changed through its command
  console->Press("Toggle Sample Params");         // hidden, relabelled
  console->Press("Toggle Sample Params: False");  // shown again, relabelled
  s.flag = false;                                 // and changed elsewhere
  // The flag command is still labelled True from its press while the field is false again.
  // Replacing by equal label would miss it and leave two commands for one field, so the older ones
  // must be recognised in another way.
  console->AddCheatCodeFromObject("Sample", s);
  EXPECT_EQ(console->commands().size(), size);
  EXPECT_EQ(CountStartingWith("Sample/flag"), 1);
  EXPECT_EQ(CountStartingWith("Toggle Sample Params"), 1);
  EXPECT_NE(console->GetCheatCodeParam("Sample/flag: False"), nullptr);
}

TEST_F(CheatCodeTest, TheClassToggleHidesItsCommandsAndPutsThemBackAtTheEnd) {
  Sample s;
  console->AddCheatCodeFromObject("Sample", s);
  console->AddCheatCodeButton("After", nullptr);
  // The result tells whether the commands are now shown, so false means that they were just
  // hidden.
  EXPECT_FALSE(console->ToggleClassParam("Sample"));
  EXPECT_EQ(CountStartingWith("Sample/"), 0);
  // Hidden commands wait in this dictionary under the class name, outside the list the buttons
  // come from.
  EXPECT_EQ(console->dictionaryCheatCodeFromObject.at("Sample").size(), 5u);

  // Opened again while hidden: the fresh commands stay hidden, in place of the old ones.
  console->AddCheatCodeFromObject("Sample", s);
  EXPECT_EQ(CountStartingWith("Sample/"), 0);
  EXPECT_EQ(console->dictionaryCheatCodeFromObject.at("Sample").size(), 5u);

  EXPECT_TRUE(console->ToggleClassParam("Sample"));
  // Showing them again removes the entry, so its presence is what marks a class as hidden.
  EXPECT_EQ(console->dictionaryCheatCodeFromObject.count("Sample"), 0u);
  const auto texts = console->ButtonTexts();
  // They return behind "After", which was added while they were still in the list. Their old place
  // is not restored.
  EXPECT_EQ(texts.back(), "Sample/ratio");
  EXPECT_EQ(CountStartingWith("Sample/"), 5);
  console->Press("Sample/flag: False");
  EXPECT_TRUE(s.flag) << "the commands put back act on the live record";
}

TEST_F(CheatCodeTest, TheBuiltInToolsDoWhatTheirButtonsSay) {
  // The verbose-log switch, kept in the store for the next start.
  engine::Log::SetFilter(engine::LogType::Warning);
  // From Warning the first press lowers the filter to Log and stores 1, and the second goes back
  // to Warning and stores 0. The label follows the state, so the second press has to use the new
  // text.
  ASSERT_TRUE(console->Press("Toggle Debug Log"));
  EXPECT_EQ(engine::Log::Filter(), engine::LogType::Log);
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(store->GetInt(TarskModules::ModuleController::LOG_ENABLED_KEY, -1), 1);
  ASSERT_TRUE(console->Press("Debug Log: enabled"));
  EXPECT_EQ(engine::Log::Filter(), engine::LogType::Warning);
  EXPECT_EQ(store->GetInt(TarskModules::ModuleController::LOG_ENABLED_KEY, -1), 0);
  EXPECT_NE(console->GetCheatCodeParam("Debug Log: disabled"), nullptr);

  // The frame-rate display.
  auto* fps = console->gameObject()->GetComponentInChildren<TarskModules::FPSDisplay>(true);
  ASSERT_NE(fps, nullptr);
  EXPECT_FALSE(fps->gameObject()->activeSelf()) << "hidden by default";
  ASSERT_TRUE(console->Press("Show FPS"));
  EXPECT_TRUE(fps->gameObject()->activeSelf());
  ASSERT_TRUE(console->Press("Hide FPS"));
  EXPECT_FALSE(fps->gameObject()->activeSelf());
  EXPECT_NE(console->GetCheatCodeParam("Show FPS"), nullptr);

  // The time scale: "2" as it starts, a bad number changes nothing.
  ASSERT_TRUE(console->Press("Time Scale"));
  EXPECT_EQ(engine::Time::timeScale(), 2.0f);
  // The text is replaced but does not parse, so the scale of 2 from the press before stays.
  console->EditInput("Time Scale", 0, "fast");
  console->Press("Time Scale");
  EXPECT_EQ(engine::Time::timeScale(), 2.0f);
  console->EditInput("Time Scale", 0, "0.5");
  console->Press("Time Scale");
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);

  // The log viewer: shown, and the console goes.
  console->SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
  auto* viewer = console->gameObject()->GetComponentInChildren<TarskModules::LogViewer>(true);
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(console->Press("Show Reporter"));
  EXPECT_TRUE(viewer->isShown());
  EXPECT_EQ(console->showCheatCodeState(), ShowCheatCodeState::Hide);

  // No ad SDK in this scene: its debugger button does nothing.
  EXPECT_TRUE(console->Press("AppLovin Mediation Debugger"));
}

TEST_F(CheatCodeTest, TheFontIsATwentySeventhOfTheScreenWidth) {
  struct Case {
    int width, font;
  };
  // Integer division rounds down: 540 / 27 is 20, 1000 / 27 is 37.04 and gives 37, and 26 is less
  // than 27 and gives 0.
  for (const Case& c : {Case{540, 20}, Case{1080, 40}, Case{1000, 37}, Case{26, 0}}) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(CheatCode::FontSizeFor(c.width), c.font);
  }
  // This run's screen is 1080 wide: buttons 400 x 80.
  EXPECT_EQ(CheatCode::FontSize(), 40);
  // At this width the button is ten font sizes wide and two high.
  EXPECT_EQ(CheatCode::ButtonSize(), engine::Vector2(400.0f, 80.0f));
}

TEST_F(CheatCodeTest, TheLogViewerFiltersByLevelAndCopiesWhatItShows) {
  engine::Log::SetFilter(engine::LogType::Log);
  // Starting the modules may have logged lines, and the count below must see just the three
  // written here.
  engine::Log::ClearRecent();
  engine::Log::Info("a plain line");
  engine::Log::Warning("a warning line");
  engine::Log::Error("an error line");
  auto* viewer = console->gameObject()->GetComponentInChildren<TarskModules::LogViewer>(true);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->Lines().size(), 3u);
  // The switches filter when the lines are read, so a change applies to lines that were logged
  // before it.
  viewer->showLog = false;
  viewer->showError = false;
  const auto lines = viewer->Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "a warning line");
  // The copied text puts the level in brackets before each line and ends it with a line break. It
  // holds the shown lines only.
  EXPECT_EQ(viewer->CopyText(), "[warning] a warning line\n");
}

TEST_F(CheatCodeTest, TheFrameTimeMovesATenthOfTheWayEachFrame) {
  auto* fps = console->gameObject()->GetComponentInChildren<TarskModules::FPSDisplay>(true);
  ASSERT_NE(fps, nullptr);
  // SetUp has already stepped a frame, but the hidden display did not count it, so the average
  // starts from 0 when it is shown.
  EXPECT_EQ(fps->Text(), "");
  console->Press("Show FPS");
  backend.StepFrame();  // a frame of 1/60 s: 0 + (1/60 - 0) x 0.1
  // Starting from 0, the first frame gives 1/600 s, which reads as 1.7 ms and 600 fps. The figure
  // needs many frames to come near the real 16.7 ms.
  EXPECT_NEAR(fps->smoothedFrameTime(), 1.0f / 600.0f, 1e-6f);
  EXPECT_EQ(fps->Text(), "1.7 ms (600 fps)");
  backend.StepFrame();  // 1/600 + (1/60 - 1/600) x 0.1 = 0.0031667
  EXPECT_NEAR(fps->smoothedFrameTime(), 0.0031667f, 1e-6f);
}

TEST_F(CheatCodeTest, TheInspectorListsTheTreeAndSetsTheFieldsAComponentDescribes) {
  engine::GameObject* holder = backend.scene().CreateGameObject("Holder");
  auto* cheat = holder->AddComponent<Tarsk::Cheat>();
  // A type must be registered before its fields can be listed or set.
  TarskModules::RuntimeInspector::RegisterFields<Tarsk::Cheat>();
  engine::GameObject* views = backend.scene().CreateGameObject("Views", holder->transform());
  auto* tree = views->AddComponent<TarskModules::RuntimeHierarchy>();
  // An inactive object still appears in the tree, and its component can still be asked for the
  // rows.
  views->SetActive(false);
  // A row is indented by two spaces for each level below the root and ends in "(inactive)" when
  // its object is switched off. FPS lies under CheatCode, which lies under ModuleController, hence
  // its four spaces.
  const auto rows = tree->Rows();
  EXPECT_NE(std::find(rows.begin(), rows.end(), "ModuleController"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "  CheatCode"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "    FPS (inactive)"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "  Views (inactive)"), rows.end());

  const auto fields = TarskModules::RuntimeInspector::FieldsOf(*cheat);
  std::vector<std::string> names;
  for (const auto& f : fields) names.push_back(f.name + "=" + f.text);
  // Nested records are flattened into dotted names, which are also the names SetField takes.
  const std::vector<std::string> expected = {"powerBarSpeed=1", "shipAlly.addDamage=0",
                                             "shipAlly.addHitPoint=0", "shipEnemy.addDamage=0",
                                             "shipEnemy.addHitPoint=0"};
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(TarskModules::RuntimeInspector::SetField(*cheat, "shipAlly.addDamage", "7"));
  EXPECT_EQ(cheat->shipAlly.addDamage, 7);
  // A text that is not a number and a name that does not exist both return false, and the 7 set
  // before must survive them.
  EXPECT_FALSE(TarskModules::RuntimeInspector::SetField(*cheat, "shipAlly.addDamage", "seven"));
  EXPECT_FALSE(TarskModules::RuntimeInspector::SetField(*cheat, "shipAlly.armour", "1"));
  EXPECT_EQ(cheat->shipAlly.addDamage, 7);
  // The hierarchy type was not registered here, and asking for its fields gives an empty list, not
  // a failure.
  EXPECT_TRUE(TarskModules::RuntimeInspector::FieldsOf(*tree).empty()) << "a type that describes nothing";
}

}  // namespace
