#include "data/design_data_controller.hpp"

#include <fmt/format.h>

#include "platform/log/log.hpp"

namespace Tarsk {

void DesignDataController::BehaviourStart() { m_ButtonText = kButtonText; }

void DesignDataController::OnPressDownloadData() {
  m_ButtonText = fmt::format("{} (Downloading ....)", kButtonText);
  m_Callback = [this](int countChange) {
    m_ButtonText = fmt::format("{} (last change: {})", kButtonText, countChange);
    m_Callback = nullptr;
  };
  LoadData();
}

void DesignDataController::LoadData() {
  if (m_IsNetworkReachable) {
    StartRoutine(DownloadRoutine());
    return;
  }
  engine::Log::Info(fmt::format("{} (last change: {})", kButtonText, m_CountChange));
  // Moved out first: the callback clears itself while it runs.
  if (auto callback = std::move(m_Callback)) callback(0);
}

engine::Routine DesignDataController::DownloadRoutine() {
  // Nothing to download from: the routine ends without reporting back.
  co_await engine::NextFrame{};
}

}  // namespace Tarsk
