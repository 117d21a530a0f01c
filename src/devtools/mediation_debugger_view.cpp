/*
 * Shows a live text report on the ad SDK in a full-screen ImGui window. Show stores a weak
 * reference and activates the object; from then on each draw asks StateLines and CallLines, which
 * lock that reference and build their text anew. Once the SDK is gone both return nothing, and the
 * window stays open with just its headings.
 */
#include "devtools/mediation_debugger_view.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include "devtools/cheat_code.hpp"
#include "devtools/console_style.hpp"
#include "devtools/imgui_text.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/sdk/ad_mediation_sdk.hpp"

namespace TarskModules {

void MediationDebuggerView::Show(std::shared_ptr<engine::sdk::AdMediationSdk> sdk) {
  // Held weakly, so this view does not keep the SDK alive; some other owner has to. It is set
  // before activation so that the first draw already has it.
  m_Sdk = std::move(sdk);
  gameObject()->SetActive(true);
}

void MediationDebuggerView::Hide() { gameObject()->SetActive(false); }
bool MediationDebuggerView::isShown() const { return gameObject()->activeInHierarchy(); }

std::vector<std::string> MediationDebuggerView::StateLines() const {
  // The lock keeps the SDK alive until this function returns, so the values below can be read
  // without checking again.
  const auto sdk = m_Sdk.lock();
  if (!sdk) return {};
  std::vector<std::string> lines;
  lines.push_back(fmt::format("Initialised: {}", sdk->IsInitialized() ? "yes" : "no"));
  lines.push_back(fmt::format("User consent: {}", sdk->HasUserConsent() ? "yes" : "no"));
  // The rate is a fraction: 0.85 prints as "85%".
  lines.push_back(fmt::format("Fill rate: {:.0f}%", sdk->config().fillRate * 100.0f));
  lines.push_back(fmt::format("Interstitials shown: {}", sdk->InterstitialsDisplayed()));
  lines.push_back(fmt::format("Rewarded ads shown: {}", sdk->RewardedAdsDisplayed()));
  if (const auto shown = sdk->ShownFullScreenAd())
    lines.push_back(fmt::format("On screen: {} ({:.1f} s left)", shown->adUnitId, shown->secondsLeft));
  else
    lines.push_back("On screen: nothing");
  for (const auto& banner : sdk->Banners())
    lines.push_back(fmt::format("Banner {}: {}, {}", banner.adUnitId, banner.loaded ? "loaded" : "not loaded",
                                banner.visible ? "shown" : "hidden"));
  return lines;
}

std::vector<std::string> MediationDebuggerView::CallLines() const {
  const auto sdk = m_Sdk.lock();
  if (!sdk) return {};
  const auto calls = sdk->callLog().Calls();
  std::vector<std::string> lines;
  // With 75 calls this starts at index 15 and lists the last 60; with 40 it starts at 0. The sizes
  // are compared first because an unsigned subtraction below zero would wrap round to a huge
  // index.
  const std::size_t from = calls.size() > kMaxCalls ? calls.size() - kMaxCalls : 0;
  for (std::size_t i = from; i < calls.size(); ++i) lines.push_back(calls[i].ToString());
  return lines;
}

void MediationDebuggerView::OnGUI() {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (w <= 0.0f || h <= 0.0f) return;
  ConsoleStyle style;
  const float k = ConsoleStyle::PointsPerPixel();
  const float bh = CheatCode::ButtonSize().y;
  bool close = false;
  if (ConsoleStyle::BeginFullScreenTool("##MediationDebugger", 0.95f, close)) {
    ImGui::SameLine();
    ImGui::TextUnformatted("Mediation Debugger");
    ImGui::SetCursorPos(ImVec2(10.0f * k, (20.0f + bh) * k));
    // The child fills what is left under the button row, less a 10 pixel margin at the sides and
    // bottom.
    if (ImGui::BeginChild("##MediationState", ImVec2((w - 20.0f) * k, (h - 30.0f - bh) * k), true)) {
      ImGui::SetWindowFontScale(0.8f);
      for (const std::string& line : StateLines()) ImGui::TextUnformatted(line.c_str());
      ImGui::Separator();
      ImGui::TextUnformatted("Calls:");
      // Call texts wrap at the window's edge, while the state lines above stay on one line each.
      for (const std::string& line : CallLines()) ImGui::TextWrapped("%s", line.c_str());
    }
    ImGui::EndChild();
  }
  ImGui::End();
  // Left until the window has ended, so that hiding does not interrupt the drawing.
  if (close) Hide();
}

}  // namespace TarskModules
