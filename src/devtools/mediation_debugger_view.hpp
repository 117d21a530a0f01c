#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devtools/full_screen_tool.hpp"

namespace engine::sdk {
class AdMediationSdk;
}

namespace TarskModules {

// The ad SDK's mediation debugger: what the simulated ad-mediation SDK holds right now (its
// start-up, consent, banners, the ad on screen, counts) and the calls the game made on it,
// newest last. A child of the console, inactive until the console's button opens it.
class MediationDebuggerView : public FullScreenTool {
  ENGINE_COMPONENT(MediationDebuggerView)

 public:
  static constexpr std::size_t kMaxCalls = 60;

  void Show(std::shared_ptr<engine::sdk::AdMediationSdk> sdk);
  void Hide();
  bool isShown() const;

  // The state lines, then the recent calls (at most kMaxCalls); empty without an SDK.
  std::vector<std::string> StateLines() const;
  std::vector<std::string> CallLines() const;

  // While shown it covers the screen: the game's UI input is held off.
  void OnGUI() override;

 private:
  std::weak_ptr<engine::sdk::AdMediationSdk> m_Sdk;
};

}  // namespace TarskModules
