/*
 * Keeps the console's list of commands, opens and hides the console, and runs commands by their
 * text. The AddCheatCode methods end in Append; Press and ChooseOption find a command by its label
 * and hand it to RunAction. Corner taps read by Update lead to SetCheatCodeState, which also
 * switches the game's UI input and calls the listeners. A label is the command's key, so an action
 * that rewrites buttonText changes the text it is found by. While a class is hidden, its field
 * commands sit in dictionaryCheatCodeFromObject, out of reach of those lookups.
 */
#include "devtools/cheat_code.hpp"

#include <algorithm>
#include <cctype>

#include "devtools/fps_display.hpp"
#include "devtools/log_viewer.hpp"
#include "devtools/mediation_debugger_view.hpp"
#include "framework/controllers.hpp"
#include "framework/module_controller.hpp"
#include "platform/app/application.hpp"
#include "platform/app/settings.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"
#include "platform/log/log.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/event_system.hpp"
#include "services/services_controller.hpp"

namespace TarskModules {

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for a negative char other
// than EOF, which a byte above 127 can be.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

void EraseText(std::vector<CheatCode::ParamPtr>& list, std::string_view text) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const CheatCode::ParamPtr& p) { return p->buttonText == text; }),
             list.end());
}

void ErasePrefix(std::vector<CheatCode::ParamPtr>& list, std::string_view prefix) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const CheatCode::ParamPtr& p) { return StartsWith(p->buttonText, prefix); }),
             list.end());
}

// Sizes fixed at first use, like the rest of the console's styles.
struct Sizes {
  int fontSize = 0;
  bool fixed = false;
};
// Reads the screen width once. On a screen 1080 wide the font is 1080 / 27 = 40 and ButtonSize
// gives 400 by 80; a later change of the width alters neither.
Sizes& FixedSizes() {
  static Sizes sizes;
  if (!sizes.fixed) {
    sizes.fontSize = CheatCode::FontSizeFor(engine::Screen::width());
    sizes.fixed = true;
  }
  return sizes;
}

// The name the ad-mediation SDK goes by in its debugger's button.
constexpr std::string_view kAdSdkName = "AppLovin";

}  // namespace

// The empty string is static because a reference to it is returned; an index of -1, or one equal
// to the number of options, gets it.
const std::string& DropdownParam::selected() const {
  static const std::string none;
  return value >= 0 && value < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(value)]
                                                                : none;
}

CheatCode* CheatCode::Instance() { return dynamic_cast<CheatCode*>(ModuleController::cheatCode()); }

int CheatCode::FontSize() { return FixedSizes().fontSize; }

engine::Vector2 CheatCode::ButtonSize() {
  const float f = static_cast<float>(FontSize());
  return {10.0f * f, 2.0f * f};
}

// The old command is removed before the new one is moved into the list, as the move may empty the
// text it is found by. The returned reference points at the shared object, not at a slot of the
// vector, so later additions under other texts do not invalidate it.
CheatCodeParam& CheatCode::Append(CheatCodeParam param) {
  EraseText(m_CheatCodeParamList, param.buttonText);
  m_CheatCodeParamList.push_back(std::make_shared<CheatCodeParam>(std::move(param)));
  return *m_CheatCodeParamList.back();
}

CheatCodeParam& CheatCode::AddCheatCodeButton(const std::string& buttonText, CheatCodeParam::Action action) {
  CheatCodeParam p;
  p.type = CheatCodeType::Button;
  p.buttonText = buttonText;
  p.action = std::move(action);
  return Append(std::move(p));
}

CheatCodeParam& CheatCode::AddCheatCodeButtonWithInput(const std::string& buttonText,
                                                       CheatCodeParam::Action action,
                                                       std::vector<InputParam> inputParams) {
  CheatCodeParam p;
  p.type = CheatCodeType::ButtonWithInputText;
  p.buttonText = buttonText;
  p.action = std::move(action);
  p.inputParams = std::move(inputParams);
  return Append(std::move(p));
}

CheatCodeParam& CheatCode::AddCheatCodeButtonWithDropdown(const std::string& buttonText,
                                                          CheatCodeParam::Action action,
                                                          std::vector<std::string> options,
                                                          int defaultIndex) {
  CheatCodeParam p;
  p.type = CheatCodeType::ButtonWithDropdown;
  p.buttonText = buttonText;
  p.action = std::move(action);
  p.dropdownParam.options = std::move(options);
  p.dropdownParam.value = defaultIndex;
  return Append(std::move(p));
}

// Called again for the same class, this refreshes its commands. Append replaces those with a fixed
// label, but the toggle and the bool commands carry their value in the label and are first removed
// by prefix. For class Game and a bool field named on, "Game/on: " matches "Game/on: True" and
// "Game/on: False" but leaves "Game/onTop: True" alone.
void CheatCode::AddCheatCodeFromFields(const std::string& className, std::vector<Tarsk::RecordField> fields) {
  const std::string toggle = "Toggle " + className + " Params";
  RemoveStaleFieldCommands(className, toggle + ": ");
  AddCheatCodeButton(toggle, [this, className](CheatCodeParam& p) {
    const bool shown = ToggleClassParam(className);
    p.buttonText = fmt::format("Toggle {0} Params: {1}", className, shown ? "True" : "False");
  });
  for (Tarsk::RecordField& f : fields) {
    if (f.type == Tarsk::FieldType::Bool) {
      const std::string prefix = className + "/" + f.name + ": ";
      // The label of an earlier open may show an older value; it goes, or it would stay twice.
      RemoveStaleFieldCommands(className, prefix);
      // The getter is copied into the label function, so the command does not depend on the fields
      // vector. The label is built again after each toggle and shows the value read back from the
      // object.
      auto label = [prefix, get = f.get] { return prefix + (get() == "true" ? "True" : "False"); };
      AddCheatCodeButton(label(), [label, toggle = f.toggle](CheatCodeParam& p) {
        toggle();
        p.buttonText = label();
      });
    } else {
      AddCheatCodeButtonWithInput(className + "/" + f.name,
                                  [set = f.set](CheatCodeParam& p) {
                                    if (!p.inputParams.empty())
                                      set(p.inputParams[0].value);  // a bad number changes nothing
                                  },
                                  {InputParam{"", f.get()}});
    }
  }
  // The commands above went into the visible list; this last step moves them aside if the class is
  // hidden.
  KeepHiddenIfHidden(className);
}

// An entry in the map means hidden, even an empty one. For class Game the first call finds none,
// moves each command starting with "Game/" into a new entry and returns false; the next call puts
// them back and erases the entry. The toggle button starts with "Toggle " and so stays in view.
bool CheatCode::ToggleClassParam(const std::string& className) {
  const std::string prefix = className + "/";
  if (auto it = dictionaryCheatCodeFromObject.find(className); it != dictionaryCheatCodeFromObject.end()) {
    for (ParamPtr& p : it->second) m_CheatCodeParamList.push_back(std::move(p));
    dictionaryCheatCodeFromObject.erase(it);
    return true;
  }
  std::vector<ParamPtr>& held = dictionaryCheatCodeFromObject[className];
  std::vector<ParamPtr> kept;
  for (ParamPtr& p : m_CheatCodeParamList)
    (StartsWith(p->buttonText, prefix) ? held : kept).push_back(std::move(p));
  m_CheatCodeParamList = std::move(kept);
  return false;
}

void CheatCode::KeepHiddenIfHidden(const std::string& className) {
  auto it = dictionaryCheatCodeFromObject.find(className);
  if (it == dictionaryCheatCodeFromObject.end()) return;
  const std::string prefix = className + "/";
  std::vector<ParamPtr> fresh, kept;
  for (ParamPtr& p : m_CheatCodeParamList)
    (StartsWith(p->buttonText, prefix) ? fresh : kept).push_back(std::move(p));
  m_CheatCodeParamList = std::move(kept);
  // The fresh commands replace the held ones of the same text; held ones the object no longer
  // describes stay held.
  for (const ParamPtr& p : fresh) EraseText(it->second, p->buttonText);
  for (ParamPtr& p : fresh) it->second.push_back(std::move(p));
}

// Both places are searched, because a bool command may sit in the map under its old label while
// its class is hidden.
void CheatCode::RemoveStaleFieldCommands(const std::string& className, std::string_view prefix) {
  ErasePrefix(m_CheatCodeParamList, prefix);
  if (auto it = dictionaryCheatCodeFromObject.find(className); it != dictionaryCheatCodeFromObject.end())
    ErasePrefix(it->second, prefix);
}

CheatCodeParam* CheatCode::GetCheatCodeParam(std::string_view buttonText) const {
  for (const ParamPtr& p : m_CheatCodeParamList)
    if (p->buttonText == buttonText) return p.get();
  return nullptr;
}

void CheatCode::RemoveCheatCodeButtonByName(std::string_view buttonText) {
  EraseText(m_CheatCodeParamList, buttonText);
}

// Compares addresses, not labels, so a command is found whatever its text has become. One set
// aside by ToggleClassParam is not in this list and gives null.
CheatCode::ParamPtr CheatCode::SharedOf(const CheatCodeParam& param) const {
  for (const ParamPtr& p : m_CheatCodeParamList)
    if (p.get() == &param) return p;
  return nullptr;
}

void CheatCode::RemoveCheatCode(const ParamPtr& param) {
  if (!param) return;
  m_CheatCodeParamList.erase(std::remove(m_CheatCodeParamList.begin(), m_CheatCodeParamList.end(), param),
                             m_CheatCodeParamList.end());
}

namespace {
// One list for the whole program, as tools other than the console hold the input too. The pointers
// are only compared, never followed.
std::vector<const void*>& InputHolders() {
  static std::vector<const void*> holders;
  return holders;
}
}  // namespace

// The holder is removed before it may be added, so a second hold by the same tool counts once and
// one release ends it. With the console and the log viewer both holding, closing one leaves one
// holder and the input stays off.
void CheatCode::HoldGameInput(const void* holder, bool hold) {
  auto& holders = InputHolders();
  holders.erase(std::remove(holders.begin(), holders.end(), holder), holders.end());
  if (hold) holders.push_back(holder);
  ToggleEventSystem(holders.empty());
}

// Empties the list only; the event system's switch follows at the next HoldGameInput.
void CheatCode::ResetGameInputHolds() { InputHolders().clear(); }

void CheatCode::ToggleEventSystem(bool on) {
  // The switch covers every event system, the one of a scene loaded later included.
  engine::EventSystem::SetInputEnabled(on);
}

// The new state is stored before the listeners run, so one that asks sees it. Each loop walks a
// copy of its list, because a listener that adds another could otherwise invalidate the iteration.
// The open listeners run only on leaving Hide: going from the access-code prompt to the commands
// raises the state change alone.
void CheatCode::SetCheatCodeState(ShowCheatCodeState state) {
  const ShowCheatCodeState old = m_ShowCheatCodeState;
  m_ShowCheatCodeState = state;
  for (const Listener& l : std::vector<Listener>(onCheatCodeStateChange)) l();
  if (state == ShowCheatCodeState::Hide) {
    HoldGameInput(this, false);
    for (const Listener& l : std::vector<Listener>(onCheatCodeClose)) l();
  } else if (old == ShowCheatCodeState::Hide) {
    haveOpenedCheatCode = true;
    HoldGameInput(this, true);
    m_FocusPassword = state == ShowCheatCodeState::ShowPasswordInput;
    for (const Listener& l : std::vector<Listener>(onCheatCodeOpen)) l();
  }
}

void CheatCode::RunAction(const ParamPtr& param) {
  // The shared pointer keeps the command alive while its action reshapes the list.
  const ParamPtr keep = param;
  if (keep->action) keep->action(*keep);
}

bool CheatCode::Press(std::string_view buttonText) {
  for (const ParamPtr& p : m_CheatCodeParamList)
    if (p->buttonText == buttonText) {
      // The loop must end right after the action, which may have changed the list being walked. A
      // command without an action still counts as pressed.
      RunAction(p);
      return true;
    }
  return false;
}

// Changes the text alone; the command's action reads it at the next Press.
bool CheatCode::EditInput(std::string_view buttonText, std::size_t index, std::string text) {
  CheatCodeParam* p = GetCheatCodeParam(buttonText);
  if (!p || index >= p->inputParams.size()) return false;
  p->inputParams[index].value = std::move(text);
  return true;
}

bool CheatCode::ChooseOption(std::string_view buttonText, int index) {
  for (const ParamPtr& p : m_CheatCodeParamList) {
    if (p->buttonText != buttonText) continue;
    DropdownParam& d = p->dropdownParam;
    if (index < 0 || index >= static_cast<int>(d.options.size())) return false;
    d.isShowOption = false;
    // The choice is stored before the action runs, because the action reads it from
    // dropdownParam.value.
    d.value = index;
    RunAction(p);
    return true;
  }
  return false;
}

void CheatCode::EditPasswordInput(std::string text) {
  m_PasswordInputEditString = std::move(text);
  if (m_AccessCode.empty() || m_ShowCheatCodeState != ShowCheatCodeState::ShowPasswordInput) return;
  if (Lower(Trim(m_PasswordInputEditString)) == Lower(Trim(m_AccessCode))) {
    // The comparison is made at each edit, so matching text opens the console without a further
    // press. The flag stays set, and later gestures skip the prompt.
    m_HaveInputPassword = true;
    // The typed code is not kept around once it has done its work.
    m_PasswordInputEditString.clear();
    SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
  }
}

void CheatCode::EditSearch(std::string text) { m_InputSearchString = std::move(text); }

// Hands out copies of the handles, so a command stays alive for the caller even if it is removed
// from the list meanwhile.
std::vector<CheatCode::ParamPtr> CheatCode::VisibleCommands() const {
  if (m_InputSearchString.empty()) return m_CheatCodeParamList;
  const std::string needle = Lower(m_InputSearchString);
  std::vector<ParamPtr> out;
  for (const ParamPtr& p : m_CheatCodeParamList)
    if (Lower(p->buttonText).find(needle) != std::string::npos) out.push_back(p);
  return out;
}

std::vector<std::string> CheatCode::ButtonTexts() const {
  std::vector<std::string> texts;
  texts.reserve(m_CheatCodeParamList.size());
  for (const ParamPtr& p : m_CheatCodeParamList) texts.push_back(p->buttonText);
  return texts;
}

// Counts releases in a row in three of the corners; one elsewhere, the bottom-right corner
// included, starts over. On a screen 1000 by 2000 the top-left corner is x below 200 and y above
// 1600.
void CheatCode::OnPointerRelease(engine::Vector2 screen) {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const bool corner = (screen.x < 0.2f * w && screen.y < 0.2f * h) ||  // bottom-left
                      (screen.x < 0.2f * w && screen.y > 0.8f * h) ||  // top-left
                      (screen.x > 0.8f * w && screen.y > 0.8f * h);    // top-right
  if (!corner) {
    m_TestIndex = 0;
    return;
  }
  // The count without this release: 2 means the third tap, 7 the eighth. When opening is allowed
  // the third tap opens the console; otherwise the count runs on and the eighth brings the prompt.
  const int before = m_TestIndex++;
  const bool mayOpen = m_HaveInputPassword || engine::Application::isDevelopment();
  if (before == 2 && mayOpen) {
    m_TestIndex = 0;
    SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
  } else if (before == 7) {
    m_TestIndex = 0;
    SetCheatCodeState(mayOpen ? ShowCheatCodeState::ShowCheatCode : ShowCheatCodeState::ShowPasswordInput);
  }
}

void CheatCode::Awake() {
  // A second console (a reloaded scene's copy of the module tree) stays silent: the kept
  // one holds the commands.
  if (ModuleController::instance() &&
      gameObject()->GetComponentInParent<ModuleController>() != ModuleController::instance()) {
    m_IsDuplicate = true;
    set_enabled(false);
    return;
  }
  if (auto code = engine::Settings::Current().GetString(engine::Settings::kConsoleAccessCode); code.ok())
    m_AccessCode = code.value();
  FixedSizes();
  AddBuiltInCommands();
}

// A console destroyed while open must give up its hold, or it would keep the game's UI input off
// with nothing on screen.
void CheatCode::OnDestroy() {
  engine::DebugGui::Remove(this);
  HoldGameInput(this, false);
}

void CheatCode::Update() {
  if (m_IsDuplicate) return;
  if (engine::Input::GetMouseButtonUp(0)) OnPointerRelease(engine::Input::mousePosition());
}

void CheatCode::AddBuiltInCommands() {
  engine::Ref<CheatCode> self(this);
  AddCheatCodeButton("Show Reporter", [self](CheatCodeParam&) {
    if (!self) return;
    if (auto* viewer = self->gameObject()->GetComponentInChildren<LogViewer>(true)) viewer->Show();
    self->SetCheatCodeState(ShowCheatCodeState::Hide);
  });
  AddCheatCodeButton("Show FPS", [self](CheatCodeParam& p) {
    if (!self) return;
    auto* fps = self->gameObject()->GetComponentInChildren<FPSDisplay>(true);
    if (!fps) return;
    const bool shown = !fps->gameObject()->activeSelf();
    fps->gameObject()->SetActive(shown);
    // From here on the command answers to its new label, which names what the next press will do.
    p.buttonText = shown ? "Hide FPS" : "Show FPS";
  });
  AddCheatCodeButton("Toggle Debug Log", [](CheatCodeParam& p) {
    // Any filter but Log counts as off, so the press then turns verbose logging on; from Log it
    // goes back to Warning. The choice is stored as 1 or 0 under LOG_ENABLED_KEY.
    const bool verbose = engine::Log::Filter() != engine::LogType::Log;
    engine::Log::SetFilter(verbose ? engine::LogType::Log : engine::LogType::Warning);
    p.buttonText = std::string("Debug Log: ") + (verbose ? "enabled" : "disabled");
    auto& store = engine::PreferenceStore::Current();
    store.SetInt(ModuleController::LOG_ENABLED_KEY, verbose ? 1 : 0);
    store.Save();
  });
  AddCheatCodeButtonWithInput("Time Scale",
                              [](CheatCodeParam& p) {
                                if (p.inputParams.empty()) return;
                                if (auto scale = Tarsk::field_text::Parse<float>(p.inputParams[0].value))
                                  engine::Time::set_timeScale(*scale);
                              },
                              {InputParam{"", "2"}});
  AddCheatCodeButton(std::string(kAdSdkName) + " Mediation Debugger", [self](CheatCodeParam&) {
    if (!self) return;
    auto* services = Tarsk::Controllers::Get<Tarsk::ServicesController>();
    const auto sdk = services ? services->adMediationSdk : nullptr;
    if (!sdk || !sdk->IsInitialized()) return;
    if (auto* view = self->gameObject()->GetComponentInChildren<MediationDebuggerView>(true)) view->Show(sdk);
  });
}

}  // namespace TarskModules
