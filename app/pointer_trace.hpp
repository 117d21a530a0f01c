#pragma once

#include <glm/vec2.hpp>

#include "platform/core/behaviour.hpp"

namespace skarrow {

// Writes what the game's input sees of the primary pointer to the log (presses, drags,
// releases), so a scripted run shows that its actions reached the game.
class PointerTrace : public engine::Behaviour {
  ENGINE_COMPONENT(PointerTrace)

 public:
  void Update() override;

 private:
  glm::vec2 m_Last{-1.0f};
};

}  // namespace skarrow
