#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/backend/engine_runtime.hpp"

namespace engine {

// Runs the engine on a virtual clock with no window: every frame advances time by the
// same step, so a run repeats exactly. Pointer input is scripted.
class HeadlessBackend {
 public:
  struct Options {
    int width = 1080;
    int height = 1920;
    float frameSeconds = 1.0f / 60.0f;
  };

  HeadlessBackend();
  explicit HeadlessBackend(Options options);

  EngineRuntime& runtime() { return m_Runtime; }
  Engine& engine() { return m_Runtime.engine(); }
  Scene& scene() { return m_Runtime.scene(); }

  using FrameHook = std::function<void()>;
  // Runs at the start of every frame, before its input and tick.
  void SetBeforeTick(FrameHook hook) { m_BeforeTick = std::move(hook); }

  void StepFrame();
  void StepFrames(int frames);
  // Steps whole frames until at least `seconds` of virtual time have passed.
  void StepSeconds(float seconds);
  double virtualSeconds() const { return m_VirtualSeconds; }
  float frameSeconds() const { return m_Options.frameSeconds; }

  // Pointer actions take effect on the next frame, as a finger on glass would.
  void PointerDown(glm::vec2 screen);
  void PointerMove(glm::vec2 screen);
  void PointerUp(glm::vec2 screen);
  // Down, one frame, up, one frame.
  void Tap(glm::vec2 screen);

 private:
  struct PointerAction {
    enum Kind { Down, Move, Up } kind;
    glm::vec2 position;
  };
  void ApplyQueuedInput();

  Options m_Options;
  EngineRuntime m_Runtime;
  FrameHook m_BeforeTick;
  std::vector<PointerAction> m_Queued;
  double m_VirtualSeconds = 0.0;
};

}  // namespace engine
