#pragma once

// The developer console.
//
// What it is: a list of commands (buttons, buttons with text inputs, buttons with a dropdown)
// that any component registers at start-up, drawn with Dear ImGui over the game, plus a few
// tools of its own: the log viewer, the frame-rate display, the verbose-log switch, the time
// scale and the ad SDK's debugger.
//
// What it owns: the commands, held by shared pointer so that a command whose action adds or
// removes commands stays alive until its action returns; the console state (hidden, the
// access-code prompt, open); the corner-tap count. It lives on a child of the
// ModuleController, which keeps it across reloads of the first scene, so the commands last for
// the whole run. Commands are never cleared, only replaced or removed by their text (or set
// aside by the class toggle of the field commands).
//
// When it runs: the opening gesture is read every frame (Update); drawing happens only in
// the window's debug GUI pass (OnGUI), on the main thread. Headless runs have no drawing, but
// everything a press on the screen does is reachable by button text (Press, EditInput,
// ChooseOption, EditPasswordInput, EditSearch), so tests and the harness use the same paths
// the drawn widgets use.
//
// What it never does: it does not let taps through to the game while it is open (the UI's
// event system is switched off), it never shows or logs the access code, and a bad number in
// an input leaves the command without effect.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/record_fields.hpp"
#include "devtools/cheat_code_param.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/debug_gui.hpp"

namespace TarskModules {

class CheatCode : public engine::Behaviour, public engine::IDebugGui {
  ENGINE_COMPONENT(CheatCode)

 public:
  using Listener = std::function<void()>;
  using ParamPtr = std::shared_ptr<CheatCodeParam>;

  CheatCode() = default;
  // A copy carries no commands and no listeners: those belong to the running console.
  CheatCode(const CheatCode& other) : engine::Behaviour(other) {}

  // The console the ModuleController found; null before it exists.
  static CheatCode* Instance();

  // Sizes fixed the first time they are asked for: the font is a 27th of the screen width.
  static int FontSize();
  static int FontSizeFor(int screenWidth) { return screenWidth / 27; }
  static engine::Vector2 ButtonSize();

  // Every add first removes all commands with the same text, then appends at the end.
  CheatCodeParam& AddCheatCodeButton(const std::string& buttonText, CheatCodeParam::Action action);
  CheatCodeParam& AddCheatCodeButtonWithInput(const std::string& buttonText, CheatCodeParam::Action action,
                                              std::vector<InputParam> inputParams);
  CheatCodeParam& AddCheatCodeButtonWithDropdown(const std::string& buttonText, CheatCodeParam::Action action,
                                                 std::vector<std::string> options, int defaultIndex);

  // Commands for the plain fields (bool, int, long, float, double) the object's Visit
  // describes, in that order, under "className/field", plus a button that hides and shows them.
  template <class T>
  void AddCheatCodeFromObject(const std::string& className, T& object);

  // The same from the fields in hand (they point into the live object).
  void AddCheatCodeFromFields(const std::string& className, std::vector<Tarsk::RecordField> fields);

  // Hides a class's field commands, or puts them back at the end; true when now shown.
  bool ToggleClassParam(const std::string& className);
  // The first command with exactly this text, or null.
  CheatCodeParam* GetCheatCodeParam(std::string_view buttonText) const;
  void RemoveCheatCodeButtonByName(std::string_view buttonText);
  // The list's own handle of a command it holds (null when it holds no such command), and
  // removal of exactly that command whatever its label says now.
  ParamPtr SharedOf(const CheatCodeParam& param) const;
  void RemoveCheatCode(const ParamPtr& param);

  void SetCheatCodeState(ShowCheatCodeState state);
  ShowCheatCodeState showCheatCodeState() const { return m_ShowCheatCodeState; }
  // The game's UI input (the event system) on or off.
  static void ToggleEventSystem(bool on);
  // The developer tools that cover the screen (the console, the log viewer, the inspector, the
  // ad debugger) each hold the game's UI input off while shown; it comes back when none does.
  static void HoldGameInput(const void* holder, bool hold);
  static void ResetGameInputHolds();

  std::vector<Listener> onCheatCodeOpen;
  std::vector<Listener> onCheatCodeClose;
  std::vector<Listener> onCheatCodeStateChange;
  bool haveOpenedCheatCode = false;

  // --- What the drawn widgets do, reachable by text ---

  // Presses the first command with this text (as its button would); false when there is none.
  bool Press(std::string_view buttonText);
  // Types `text` into input `index` of the command; false when there is no such input.
  bool EditInput(std::string_view buttonText, std::size_t index, std::string text);
  // Chooses option `index` of a dropdown command; false when there is no such option.
  bool ChooseOption(std::string_view buttonText, int index);
  // The access-code field and the search field were edited.
  void EditPasswordInput(std::string text);
  void EditSearch(std::string text);
  // The prompt's "Send" button and the area below it both hide the prompt; "Close" hides the console.
  void PressHide() { SetCheatCodeState(ShowCheatCodeState::Hide); }

  const std::vector<ParamPtr>& commands() const { return m_CheatCodeParamList; }
  // The commands the list shows: all without a search, else those whose text holds the
  // search text in any case.
  std::vector<ParamPtr> VisibleCommands() const;
  // The button texts in list order (for tests and the harness).
  std::vector<std::string> ButtonTexts() const;
  bool HaveInputPassword() const { return m_HaveInputPassword; }
  int testIndex() const { return m_TestIndex; }
  const std::string& searchText() const { return m_InputSearchString; }
  // The access code of this build (a setting); tests read it from the settings they install.
  void SetAccessCode(std::string code) { m_AccessCode = std::move(code); }

  // The opening gesture for one release at `screen` (origin bottom-left); Update calls it.
  void OnPointerRelease(engine::Vector2 screen);

  void Awake() override;
  void Update() override;
  // A scene torn down with its engine calls no OnDestroy; the drawer must not outlive it.
  ~CheatCode() override { engine::DebugGui::Remove(this); }
  void OnEnable() override { engine::DebugGui::Add(this); }
  void OnDisable() override { engine::DebugGui::Remove(this); }
  void OnDestroy() override;
  void OnGUI() override;

 private:
  CheatCodeParam& Append(CheatCodeParam param);
  void AddBuiltInCommands();
  // A class's field commands that an earlier open left behind under another label (a bool
  // field changed elsewhere, the relabelled toggle), so an open never duplicates them.
  void RemoveStaleFieldCommands(const std::string& className, std::string_view prefix);
  void RunAction(const ParamPtr& param);
  // A class whose field commands are hidden keeps the fresh ones hidden in place of the old.
  void KeepHiddenIfHidden(const std::string& className);

  void DrawPasswordInput(float w, float h);
  void DrawCommands(float w, float h);
  void DrawCommand(const ParamPtr& param, float y, float w, float h);

  ShowCheatCodeState m_ShowCheatCodeState = ShowCheatCodeState::Hide;
  std::vector<ParamPtr> m_CheatCodeParamList;

 public:
  // The field commands of each class while they are hidden.
  std::map<std::string, std::vector<ParamPtr>, std::less<>> dictionaryCheatCodeFromObject;

 private:
  int m_TestIndex = 0;
  bool m_HaveInputPassword = false;
  std::string m_PasswordInputEditString;
  std::string m_InputSearchString;
  engine::Vector2 m_ScrollviewVector2{0.0f};
  std::string m_AccessCode;
  bool m_IsDuplicate = false;
  bool m_FocusPassword = false;
};

template <class T>
void CheatCode::AddCheatCodeFromObject(const std::string& className, T& object) {
  AddCheatCodeFromFields(className, Tarsk::PlainFields(object));
}

}  // namespace TarskModules
