#include "platform/input/input.hpp"

namespace engine {

Input::PointerState& Input::State() {
  static PointerState s;
  return s;
}

void Input::FeedPress(int button, glm::vec2 position) {
  if (!Valid(button)) return;
  auto& s = State();
  s.position = position;
  s.down[button] = true;
  s.held[button] = true;
}

void Input::FeedRelease(int button, glm::vec2 position) {
  if (!Valid(button)) return;
  auto& s = State();
  s.position = position;
  s.held[button] = false;
  s.up[button] = true;
}

void Input::EndFrame() {
  auto& s = State();
  s.down.fill(false);
  s.up.fill(false);
}

void Input::Reset() { State() = PointerState{}; }

}  // namespace engine
