#pragma once

#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/core/debug_gui.hpp"

namespace TarskModules {

// The frame-rate display: a child of the console, inactive until "Show FPS". The frame time is
// smoothed so the numbers can be read: each frame it moves a tenth of the way towards the
// last unscaled frame time.
class FPSDisplay : public engine::Behaviour, public engine::IDebugGui {
  ENGINE_COMPONENT(FPSDisplay)

 public:
  void Update() override;
  ~FPSDisplay() override { engine::DebugGui::Remove(this); }
  void OnEnable() override { engine::DebugGui::Add(this); }
  void OnDisable() override { engine::DebugGui::Remove(this); }
  void OnDestroy() override { engine::DebugGui::Remove(this); }
  void OnGUI() override;

  float smoothedFrameTime() const { return m_DeltaTime; }
  // "16.7 ms (60 fps)"; empty before the first frame.
  std::string Text() const;

 private:
  float m_DeltaTime = 0.0f;
};

}  // namespace TarskModules
