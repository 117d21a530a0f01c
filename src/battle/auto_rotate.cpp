/*
 * Spins its object about a local axis, at `speed` degrees per second.
 */
#include "battle/auto_rotate.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"

namespace Tarsk {

void AutoRotate::Update() {
  if (!engine::Engine::PicturesDrawn()) return;  // a decoration: nothing reads its turn
  const float dt = isTimeScale ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
  // A zero axis can't be normalized, so it means no turn.
  if (glm::length(direction) < 1e-6f) return;
  const engine::Quaternion turn = glm::angleAxis(glm::radians(speed * dt), glm::normalize(direction));
  // Multiplying on the right turns about the object's own axes.
  transform()->set_localRotation(transform()->localRotation() * turn);
}

}  // namespace Tarsk
