/*
 * Smooths the unscaled frame time and paints it near the top-left corner, straight onto ImGui's
 * foreground draw list, so no window is opened. Update feeds the average, Text formats it and
 * OnGUI draws the result.
 */
#include "devtools/fps_display.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include "devtools/console_style.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"

namespace TarskModules {

// The average starts at zero and climbs: with steady 0.02 s frames the first update gives 0.002,
// shown as "2.0 ms (500 fps)", before it settles towards 50 fps.
void FPSDisplay::Update() { m_DeltaTime += (engine::Time::unscaledDeltaTime() - m_DeltaTime) * 0.1f; }

std::string FPSDisplay::Text() const {
  // Also keeps the division below from running on zero.
  if (m_DeltaTime <= 0.0f) return {};
  return fmt::format("{:.1f} ms ({:.0f} fps)", m_DeltaTime * 1000.0f, 1.0f / m_DeltaTime);
}

void FPSDisplay::OnGUI() {
  const std::string text = Text();
  ImFont* font = ImGui::GetFont();
  if (text.empty() || !font) return;
  const float k = ConsoleStyle::PointsPerPixel();
  const float size = static_cast<float>(engine::Screen::height() / 50) * k;
  ImDrawList* list = ImGui::GetForegroundDrawList();
  const ImVec2 at(4.0f * k, 4.0f * k);
  // A black outline keeps the white text readable over sky and sea.
  for (const ImVec2 d : {ImVec2(-1, 0), ImVec2(1, 0), ImVec2(0, -1), ImVec2(0, 1)})
    list->AddText(font, size, ImVec2(at.x + d.x * k, at.y + d.y * k), IM_COL32(0, 0, 0, 255), text.c_str());
  list->AddText(font, size, at, IM_COL32(255, 255, 255, 255), text.c_str());
}

}  // namespace TarskModules
