// How the console draws itself: plain Dear ImGui over the game, laid out in screen pixels
// (origin top-left) and converted to the GUI's display points at the edge.
#include <imgui.h>

#include <algorithm>

#include "devtools/cheat_code.hpp"
#include "devtools/console_style.hpp"
#include "devtools/imgui_text.hpp"
#include "platform/core/screen.hpp"

namespace TarskModules {

// The style object is built only after the early returns, and its destructor restores ImGui's
// stacks after the chosen draw method returns. Both draw methods must therefore pop exactly what
// they push.
void CheatCode::OnGUI() {
  if (m_IsDuplicate || m_ShowCheatCodeState == ShowCheatCodeState::Hide) return;
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (w <= 0.0f || h <= 0.0f) return;
  ConsoleStyle style;  // the console's font size and colours for this pass
  if (m_ShowCheatCodeState == ShowCheatCodeState::ShowPasswordInput) {
    DrawPasswordInput(w, h);
  } else {
    DrawCommands(w, h);
  }
}

void CheatCode::DrawPasswordInput(float w, float h) {
  const float k = ConsoleStyle::PointsPerPixel();
  const float bh = ButtonSize().y;
  if (!ConsoleStyle::BeginScreenWindow("##CheatCodePassword", w, h, false)) {
    ImGui::End();
    return;
  }
  // Pressing anywhere in the lower three quarters puts the prompt away.
  ImGui::SetCursorPos(ImVec2(0.0f, 0.25f * h * k));
  // This area is submitted before the text field, and a press on it ends the pass here. ImGui::End
  // has to come before PressHide because the window is still open at this point.
  if (ImGui::InvisibleButton("##PasswordHide", ImVec2(w * k, 0.75f * h * k))) {
    ImGui::End();
    PressHide();
    return;
  }
  ImGui::SetCursorPos(ImVec2(0.25f * w * k, 50.0f * k));
  // SetKeyboardFocusHere acts on the next widget submitted, so nothing may come between it and the
  // text field. Clearing the flag makes this a single request; otherwise the field would take the
  // focus again in every frame.
  if (m_FocusPassword) {
    ImGui::SetKeyboardFocusHere();
    m_FocusPassword = false;
  }
  // The field edits a copy, which is handed to EditPasswordInput only after the window has ended.
  std::string text = m_PasswordInputEditString;
  // Dark text on the light field, as in the console's own inputs.
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(20, 20, 20, 255));
  const bool edited = gui::InputTextMultiline("##AccessCode", text, ImVec2(0.5f * w * k, 300.0f * k));
  ImGui::PopStyleColor();
  const std::string send = "Send";
  const float sendWidth = ConsoleStyle::TextWidthPixels(send) + 50.0f;
  ImGui::SetCursorPos(ImVec2((w - sendWidth) * 0.5f * k, (50.0f + 300.0f + 0.5f * bh) * k));
  const bool sent = gui::Button(send, ImVec2(sendWidth * k, bh * k));
  ImGui::End();
  if (edited) EditPasswordInput(std::move(text));
  // The state is read again because EditPasswordInput has run since OnGUI tested it. "Send" hides
  // the console only if the prompt is still the current state.
  if (sent && m_ShowCheatCodeState == ShowCheatCodeState::ShowPasswordInput) PressHide();
}

void CheatCode::DrawCommands(float w, float h) {
  const float k = ConsoleStyle::PointsPerPixel();
  const float bh = ButtonSize().y;
  if (!ConsoleStyle::BeginScreenWindow("##CheatCode", w, h, true)) {
    ImGui::End();
    return;
  }
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // Drawn before any widget, so the half-transparent black lies behind all of them.
  draw->AddRectFilled(ImVec2(0.0f, 0.0f), ImVec2(w * k, h * k), IM_COL32(0, 0, 0, 128));

  // The press is only noted here and acted on at the end, so the rest of the pass still draws with
  // its windows and style stacks balanced.
  bool close = false;
  const std::string closeText = "Close";
  const float closeWidth = ConsoleStyle::TextWidthPixels(closeText) + 50.0f;
  ImGui::SetCursorPos(ImVec2(20.0f * k, 20.0f * k));
  if (gui::Button(closeText, ImVec2(closeWidth * k, bh * k))) close = true;

  // 150 left of the field; on a narrow screen that would sit on "Close", so it moves right.
  const float searchLabelX = std::max(w - 470.0f, 20.0f + closeWidth + 10.0f);
  ImGui::SetCursorPos(ImVec2(searchLabelX * k, 20.0f * k + ConsoleStyle::TextTopPadding(bh)));
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
  ImGui::TextUnformatted("Search");
  ImGui::PopStyleColor();
  // The field is 300 pixels wide and ends 20 from the right edge: with w = 1080 it runs from 760
  // to 1060.
  ImGui::SetCursorPos(ImVec2((w - 320.0f) * k, 20.0f * k));
  {
    // The braces end the field's padding and dark text before the list is drawn.
    ConsoleStyle::FieldHeight field(bh);
    std::string search = m_InputSearchString;
    if (gui::InputText("##Search", search, 300.0f * k)) EditSearch(std::move(search));
  }

  // One local list serves both the rows and the option list below, so a command that changes the
  // console's own list while it runs does not disturb either loop.
  const std::vector<ParamPtr> visible = VisibleCommands();
  ImGui::SetCursorPos(ImVec2(0.0f, 0.1f * h * k));
  ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, 0.05f * w * k);
  ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
  if (ImGui::BeginChild("##CheatCodeList", ImVec2(w * k, 0.9f * h * k), false,
                        ImGuiWindowFlags_NoBackground)) {
    // Rows are 1.2 button heights apart, and seven spare rows let the last command scroll well up
    // the screen. With bh = 100 and h = 2000, ten commands give max(1800, 2040) = 2040 pixels,
    // while three give max(1800, 1200) = 1800.
    const float content = std::max(0.9f * h, 1.2f * bh * static_cast<float>(visible.size() + 7));
    for (std::size_t i = 0; i < visible.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      DrawCommand(visible[i], 1.2f * bh * static_cast<float>(i), w, bh);
      ImGui::PopID();
    }
    // A one-point item at the very end makes ImGui count the whole content height as scrollable.
    ImGui::SetCursorPos(ImVec2(0.0f, content * k - 1.0f));
    ImGui::Dummy(ImVec2(1.0f, 1.0f));
    // Must be read inside the child window, since ImGui reports the scroll of the current window.
    m_ScrollviewVector2 = {ImGui::GetScrollX() / k, ImGui::GetScrollY() / k};
  }
  ImGui::EndChild();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar();
  ImGui::End();

  // Open option lists float over the list, directly below their dropdown button.
  for (const ParamPtr& p : visible) {
    DropdownParam& d = p->dropdownParam;
    if (p->type != CheatCodeType::ButtonWithDropdown || !d.isShowOption) continue;
    const float rowH = 0.9f * bh;
    const float listH = static_cast<float>(std::min<std::size_t>(10, d.options.size())) * rowH;
    // The rectangle holds x, y, width and height, so its w member is the button's height and y + w
    // its lower edge. DrawCommand refreshes it, which is why the rows are drawn first.
    ImGui::SetNextWindowPos(ImVec2(d.dropdownRect.x * k, (d.dropdownRect.y + d.dropdownRect.w) * k));
    ImGui::SetNextWindowSize(
        ImVec2(d.dropdownRect.z * k, listH * k + 2.0f * ImGui::GetStyle().WindowPadding.y));
    const std::string id = "##Options" + p->buttonText;
    // Stays -1 unless a row is pressed. The choice is applied after the window and style are
    // closed, when the options are no longer being walked.
    int chosen = -1;
    // Rows touch, so ten of them fill the list exactly; longer lists keep a scroll bar.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
    if (ImGui::Begin(id.c_str(), nullptr,
                     ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove)) {
      ImGui::SetWindowFontScale(ConsoleStyle::FontScale());
      for (std::size_t o = 0; o < d.options.size(); ++o) {
        const bool selected = static_cast<int>(o) == d.value;
        if (selected) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 255, 255, 255));
        // The index keeps options with the same text apart.
        ImGui::PushID(static_cast<int>(o));
        if (gui::Button(d.options[o], ImVec2(-1.0f, rowH * k))) chosen = static_cast<int>(o);
        ImGui::PopID();
        if (selected) ImGui::PopStyleColor();
      }
    }
    ImGui::End();
    ImGui::PopStyleVar();
    if (chosen >= 0) ChooseOption(p->buttonText, chosen);
    break;  // one list at a time; a choice may reshape the list
  }

  if (close) PressHide();
}

// `y` is in pixels from the top of the list's content, not of the screen, so the row moves with
// the scroll.
void CheatCode::DrawCommand(const ParamPtr& param, float y, float w, float bh) {
  const float k = ConsoleStyle::PointsPerPixel();
  CheatCodeParam& p = *param;
  const float textWidth = ConsoleStyle::TextWidthPixels(p.buttonText) + 50.0f;
  switch (p.type) {
    case CheatCodeType::Button: {
      ImGui::SetCursorPos(ImVec2((w - textWidth) * 0.5f * k, y * k));
      if (gui::Button(p.buttonText, ImVec2(textWidth * k, bh * k))) RunAction(param);
      break;
    }
    case CheatCodeType::ButtonWithInputText: {
      // `g` divides the row: labels and fields end there, and the button starts 10 pixels to its
      // right.
      const float g = p.inputParams.size() < 2 ? 0.5f * w : 2.0f * w / 3.0f;
      float labels = 0.0f;
      for (const InputParam& in : p.inputParams)
        if (!in.label.empty()) labels += ConsoleStyle::TextWidthPixels(in.label + ": ");
      const float n = static_cast<float>(std::max<std::size_t>(1, p.inputParams.size()));
      // Fields share what the labels leave, up to a quarter of the screen. With w = 1200 and two
      // labels 100 and 140 wide, g = 800 and each field gets min(300, 560 / 2) = 280. The floor of
      // one in `n` avoids dividing by zero when there are no inputs.
      const float fieldWidth = std::min(w / 4.0f, (g - labels) / n);
      float x = g;
      // Laid out from right to left, starting at `g`. In the same example the second field starts
      // at 520 and its label at 380, then the first field at 100 and its label at 0.
      for (std::size_t j = p.inputParams.size(); j-- > 0;) {
        InputParam& in = p.inputParams[j];
        x -= fieldWidth;
        ImGui::SetCursorPos(ImVec2(x * k, y * k));
        // All fields share the id "##Input"; the index tells them apart within the row, and the
        // row's own id does so between commands.
        ImGui::PushID(static_cast<int>(j));
        {
          ConsoleStyle::FieldHeight field(bh);
          std::string text = in.value;
          if (gui::InputText("##Input", text, fieldWidth * k)) in.value = std::move(text);
        }
        ImGui::PopID();
        if (!in.label.empty()) {
          const std::string label = in.label + ": ";
          x -= ConsoleStyle::TextWidthPixels(label);
          ImGui::SetCursorPos(ImVec2(x * k, y * k + ConsoleStyle::TextTopPadding(bh)));
          ImGui::TextUnformatted(label.c_str());
        }
      }
      ImGui::SetCursorPos(ImVec2((g + 10.0f) * k, y * k));
      if (gui::Button(p.buttonText, ImVec2(textWidth * k, bh * k))) RunAction(param);
      break;
    }
    case CheatCodeType::ButtonWithDropdown: {
      DropdownParam& d = p.dropdownParam;
      const std::string label = p.buttonText + ": ";
      ImGui::SetCursorPos(ImVec2((0.5f * w - ConsoleStyle::TextWidthPixels(label)) * k,
                                 y * k + ConsoleStyle::TextTopPadding(bh)));
      ImGui::TextUnformatted(label.c_str());
      float widest = 0.0f;
      for (const std::string& o : d.options) widest = std::max(widest, ConsoleStyle::ButtonWidthPixels(o));
      // The inner max keeps the upper bound from falling below the lower one, which std::clamp
      // requires. With bh = 80 and w = 1000 the width stays between 240 and 450; with bh = 200
      // both bounds are 600.
      const float dropWidth = std::clamp(widest, 3.0f * bh, std::max(3.0f * bh, 0.45f * w));
      ImGui::SetCursorPos(ImVec2(0.5f * w * k, y * k));
      // Where the list opens: the button's place on the screen, in pixels.
      const ImVec2 onScreen = ImGui::GetCursorScreenPos();
      // Taken before the button is submitted, because that moves the cursor. Dividing by `k`
      // stores pixels, which DrawCommands turns back into points.
      d.dropdownRect = {onScreen.x / k, onScreen.y / k, dropWidth, bh};
      if (gui::Button(d.isShowOption ? std::string("Close") : d.selected(), ImVec2(dropWidth * k, bh * k)))
        d.isShowOption = !d.isShowOption;
      break;
    }
  }
}

}  // namespace TarskModules
