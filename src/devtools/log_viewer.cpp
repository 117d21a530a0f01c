/*
 * Draws the recent log lines as a full-screen ImGui window. Each draw fetches the lines afresh
 * through Lines, which applies the level filter, and the copy button goes through the same call,
 * so the clipboard follows the same filter as the list. Showing and hiding only switch the
 * object's active state; the base class reacts to that.
 */
#include "devtools/log_viewer.hpp"

#include <imgui.h>

#include "devtools/cheat_code.hpp"
#include "devtools/console_style.hpp"
#include "devtools/imgui_text.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"

namespace TarskModules {

namespace {

const char* Tag(engine::LogType type) {
  switch (type) {
    case engine::LogType::Log:
      return "[log] ";
    case engine::LogType::Warning:
      return "[warning] ";
    case engine::LogType::Assert:
      return "[assert] ";
    case engine::LogType::Error:
      return "[error] ";
    case engine::LogType::Exception:
      return "[exception] ";
  }
  return "";
}

// The default case groups asserts, errors and exceptions, the same three that Passes puts under
// showError.
ImU32 Colour(engine::LogType type) {
  switch (type) {
    case engine::LogType::Log:
      return IM_COL32(230, 230, 230, 255);
    case engine::LogType::Warning:
      return IM_COL32(255, 210, 80, 255);
    default:
      return IM_COL32(255, 110, 100, 255);
  }
}

}  // namespace

void LogViewer::Show() { gameObject()->SetActive(true); }
void LogViewer::Hide() { gameObject()->SetActive(false); }
// False under an inactive parent too, even after Show.
bool LogViewer::isShown() const { return gameObject()->activeInHierarchy(); }

bool LogViewer::Passes(engine::LogType type) const {
  switch (type) {
    case engine::LogType::Log:
      return showLog;
    case engine::LogType::Warning:
      return showWarning;
    default:
      return showError;
  }
}

std::vector<engine::LogLine> LogViewer::Lines() const {
  // The limit applies before the filter: if 480 of the 500 recent lines are plain logs and showLog
  // is off, 20 remain, and older warnings are not fetched to fill up.
  std::vector<engine::LogLine> lines = engine::Log::Recent(kMaxLines);
  std::erase_if(lines, [this](const engine::LogLine& l) { return !Passes(l.type); });
  return lines;
}

std::string LogViewer::CopyText() const {
  std::string text;
  for (const engine::LogLine& l : Lines()) {
    text += Tag(l.type);
    text += l.text;
    text += '\n';
  }
  return text;
}

void LogViewer::OnGUI() {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (w <= 0.0f || h <= 0.0f) return;
  ConsoleStyle style;
  const float k = ConsoleStyle::PointsPerPixel();
  const float bh = CheatCode::ButtonSize().y;
  bool close = false;
  if (ConsoleStyle::BeginFullScreenTool("##LogViewer", 0.92f, close)) {
    ImGui::SameLine();
    if (gui::Button("Copy", ImVec2((ConsoleStyle::TextWidthPixels("Copy") + 50.0f) * k, bh * k)))
      ImGui::SetClipboardText(CopyText().c_str());
    ImGui::SameLine();
    ImGui::Checkbox("Log", &showLog);
    ImGui::SameLine();
    ImGui::Checkbox("Warning", &showWarning);
    ImGui::SameLine();
    ImGui::Checkbox("Error", &showError);
    ImGui::SetCursorPos(ImVec2(10.0f * k, (20.0f + bh) * k));
    // Taken after the checkboxes, so a filter change shows in the same frame.
    const std::vector<engine::LogLine> lines = Lines();
    // Leaves a 10 pixel margin at the sides and bottom: with h = 1000 and bh = 60 the list starts
    // at 80, is 910 high and ends at 990.
    if (ImGui::BeginChild("##LogLines", ImVec2((w - 20.0f) * k, (h - 30.0f - bh) * k), true,
                          ImGuiWindowFlags_HorizontalScrollbar)) {
      ImGui::SetWindowFontScale(0.75f);  // more lines on a phone's screen
      for (const engine::LogLine& l : lines) {
        ImGui::PushStyleColor(ImGuiCol_Text, Colour(l.type));
        // The log text goes in as an argument, so a percent sign in it is printed and not read as
        // a format.
        ImGui::TextWrapped("%s%s", Tag(l.type), l.text.c_str());
        ImGui::PopStyleColor();
      }
      // New lines scroll into view unless the reader has scrolled up.
      if (lines.size() != m_LastCount && ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f)
        ImGui::SetScrollHereY(1.0f);
      m_LastCount = lines.size();
    }
    ImGui::EndChild();
  }
  // ImGui wants End even when the window's contents were skipped; EndChild above follows the same
  // rule.
  ImGui::End();
  // Acted on last, so the object is not switched off halfway through its own drawing.
  if (close) Hide();
}

}  // namespace TarskModules
