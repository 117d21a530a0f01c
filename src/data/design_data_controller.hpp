#pragma once

#include <functional>
#include <string>

#include "framework/base_controller.hpp"
#include "framework/event_receivers.hpp"
#include "platform/routine/routine.hpp"

namespace Tarsk {

// The developer console's "Download DATA" button. There is no design-data source to download from:
// with a network the download routine ends after a frame without reporting, without one the button
// reports 0 changes at once.
class DesignDataController : public BaseController,
                             public IController,
                             public IEventListener,
                             public IEventStart {
  ENGINE_COMPONENT(DesignDataController)

 public:
  static constexpr const char* kButtonText = "Download DATA";

  void LocateController() override { Controllers::Add<DesignDataController>(this); }
  void OnEventRaise(std::string_view, const EventParam&) override {}
  // Puts the button up (until the console exists, its text is kept here).
  void BehaviourStart() override;

  // What pressing the button does.
  void OnPressDownloadData();
  void LoadData();

  const std::string& buttonText() const { return m_ButtonText; }
  // Whether the device reports any network reachability; the console has no network layer to ask yet.
  void SetNetworkReachable(bool reachable) { m_IsNetworkReachable = reachable; }
  bool IsNetworkReachable() const { return m_IsNetworkReachable; }

 private:
  engine::Routine DownloadRoutine();

  std::function<void(int)> m_Callback;
  int m_CountChange = 0;
  std::string m_ButtonText;
  bool m_IsNetworkReachable = false;
};

}  // namespace Tarsk
