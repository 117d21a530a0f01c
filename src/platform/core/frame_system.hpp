#pragma once

namespace engine {

// A per-engine subsystem advanced once per frame after the behaviours' updates
// (routines, tweens). `deltaTime` is scaled by the time scale, `unscaledDeltaTime` is not.
class IFrameSystem {
 public:
  virtual ~IFrameSystem() = default;
  virtual void OnFrame(float deltaTime, float unscaledDeltaTime) = 0;
};

}  // namespace engine
