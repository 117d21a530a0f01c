#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/debug_gui.hpp"

namespace TarskModules {

// A console tool that covers the screen while its object is active (the log viewer, the ad
// debugger, the scene inspector pair): it draws through the debug GUI and holds the game's UI
// input off until it goes, also when it is destroyed with its scene.
class FullScreenTool : public engine::Behaviour, public engine::IDebugGui {
 public:
  ~FullScreenTool() override { engine::DebugGui::Remove(this); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
};

}  // namespace TarskModules
