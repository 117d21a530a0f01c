/*
 * Sets up the console's colours, spacing and font size, and converts between screen pixels and
 * ImGui's display points. The constructors push onto ImGui's style stacks and the destructors pop,
 * so these objects must be nested like scopes. Every conversion goes through PointsPerPixel, and
 * FontPoints feeds the font scale, the text widths and the centring, which keeps measured text
 * equal to drawn text. The two window helpers apply that scale right after Begin, since ImGui
 * keeps it per window.
 */
#include "devtools/console_style.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "devtools/cheat_code.hpp"
#include "devtools/imgui_text.hpp"
#include "platform/core/screen.hpp"

namespace TarskModules {

namespace {
// These counts must equal the pushes in the constructor, or the destructor leaves ImGui's stacks
// unbalanced.
constexpr int kColours = 7;
constexpr int kVars = 4;

float FontPoints() { return static_cast<float>(CheatCode::FontSize()) * ConsoleStyle::PointsPerPixel(); }
}  // namespace

ConsoleStyle::ConsoleStyle() {
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
  ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(58, 64, 76, 235));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, IM_COL32(80, 96, 120, 245));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, IM_COL32(40, 120, 180, 255));
  ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(240, 240, 240, 255));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(24, 26, 32, 245));
  ImGui::PushStyleColor(ImGuiCol_TextSelectedBg, IM_COL32(60, 140, 220, 160));
  const float k = PointsPerPixel();
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4.0f * k);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6.0f * k, 4.0f * k));
}

ConsoleStyle::~ConsoleStyle() {
  ImGui::PopStyleVar(kVars);
  ImGui::PopStyleColor(kColours);
}

float ConsoleStyle::PointsPerPixel() {
  const int w = engine::Screen::width();
  // A display 540 points wide on a 1080 pixel screen gives 0.5. Without a screen width the factor
  // is 1, so callers that divide by it do not divide by zero over that.
  return w > 0 ? ImGui::GetIO().DisplaySize.x / static_cast<float>(w) : 1.0f;
}

float ConsoleStyle::FontScale() {
  const ImFont* font = ImGui::GetFont();
  // The scale is relative to the font's own size: 20 points wanted from a 10 point font gives 2.
  return font && font->FontSize > 0.0f ? FontPoints() / font->FontSize : 1.0f;
}

float ConsoleStyle::TextWidthPixels(const std::string& text) {
  const ImFont* font = ImGui::GetFont();
  if (!font) return 0.0f;
  // Measures at an explicit size, so the result does not depend on the current window's scale;
  // FLT_MAX and 0 mean no width limit and no wrapping.
  const ImVec2 size = font->CalcTextSizeA(FontPoints(), FLT_MAX, 0.0f, text.c_str());
  return size.x / PointsPerPixel();
}

float ConsoleStyle::ButtonWidthPixels(const std::string& text) {
  return TextWidthPixels(text) + 2.0f * ImGui::GetStyle().FramePadding.x / PointsPerPixel();
}

float ConsoleStyle::TextTopPadding(float rowPixels) {
  // A 100 pixel row at 0.5 points per pixel with 20 point text gives (50 - 20) / 2 = 15. Text
  // taller than the row starts at its top.
  return std::max(0.0f, (rowPixels * PointsPerPixel() - FontPoints()) * 0.5f);
}

bool ConsoleStyle::BeginScreenWindow(const char* id, float widthPixels, float heightPixels,
                                     bool scrollLocked) {
  const float k = PointsPerPixel();
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSize(ImVec2(widthPixels * k, heightPixels * k));
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
  if (scrollLocked) flags |= ImGuiWindowFlags_NoScrollWithMouse;
  const bool open = ImGui::Begin(id, nullptr, flags);
  ImGui::SetWindowFontScale(FontScale());
  return open;
}

bool ConsoleStyle::BeginFullScreenTool(const char* id, float backgroundAlpha, bool& close) {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const float k = PointsPerPixel();
  const float bh = CheatCode::ButtonSize().y;
  // The SetNextWindow calls apply to the next Begin, so they have to precede it.
  ImGui::SetNextWindowBgAlpha(backgroundAlpha);
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSize(ImVec2(w * k, h * k));
  if (!ImGui::Begin(
          id, nullptr,
          ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove))
    return false;
  ImGui::SetWindowFontScale(FontScale());
  ImGui::SetCursorPos(ImVec2(10.0f * k, 10.0f * k));
  // `close` is written only on this path, where the function returns true.
  close = gui::Button("Close", ImVec2((TextWidthPixels("Close") + 50.0f) * k, bh * k));
  return true;
}

ConsoleStyle::FieldHeight::FieldHeight(float rowPixels) {
  const float k = ConsoleStyle::PointsPerPixel();
  // ImGui makes a field as high as its text plus twice this padding: 20 + 2 * 15 = 50 points,
  // exactly a 100 pixel row at 0.5.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                      ImVec2(6.0f * k, std::max(0.0f, (rowPixels * k - FontPoints()) * 0.5f)));
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(20, 20, 20, 255));
}

ConsoleStyle::FieldHeight::~FieldHeight() {
  ImGui::PopStyleColor();
  ImGui::PopStyleVar();
}

}  // namespace TarskModules
