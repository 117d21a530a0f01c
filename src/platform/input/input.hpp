#pragma once

#include <array>
#include <glm/vec2.hpp>

namespace engine {

// Pointer state as game code reads it: button 0 is the primary finger (or the mouse).
// Backends feed presses and moves; the engine closes each frame with EndFrame().
class Input {
 public:
  static constexpr int kButtons = 3;

  static bool GetMouseButtonDown(int button) { return Valid(button) && State().down[button]; }
  static bool GetMouseButton(int button) { return Valid(button) && State().held[button]; }
  static bool GetMouseButtonUp(int button) { return Valid(button) && State().up[button]; }
  // Screen pixels, origin at the bottom-left like the engines players know.
  static glm::vec2 mousePosition() { return State().position; }
  static bool IsEnabled() { return State().enabled; }

  // Backend side.
  static void FeedMove(glm::vec2 position) { State().position = position; }
  static void FeedPress(int button, glm::vec2 position);
  static void FeedRelease(int button, glm::vec2 position);
  static void EndFrame();
  static void Reset();

 private:
  struct PointerState {
    glm::vec2 position{0.0f, 0.0f};
    std::array<bool, kButtons> down{};
    std::array<bool, kButtons> held{};
    std::array<bool, kButtons> up{};
    bool enabled = true;
  };
  static bool Valid(int b) { return b >= 0 && b < kButtons; }
  static PointerState& State();
};

}  // namespace engine
