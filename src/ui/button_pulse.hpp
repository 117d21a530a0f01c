#pragma once

#include "platform/core/transform.hpp"

namespace Tarsk {

// The fight buttons' endless breathing: any running tween on `button` is completed and
// stopped, its scale goes back to 1, then it swells to `scale` and back every `duration`.
void RestartButtonPulse(engine::Transform* button, float scale, float duration);

}  // namespace Tarsk
