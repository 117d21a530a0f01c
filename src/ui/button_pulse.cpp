/*
 * Restarts a button's endless scale tween from a known size.
 */
#include "ui/button_pulse.hpp"

#include "platform/core/game_object.hpp"
#include "platform/tween/transform_tweens.hpp"

namespace Tarsk {

namespace tw = engine::tween;

void RestartButtonPulse(engine::Transform* button, float scale, float duration) {
  if (!button) return;
  tw::Complete(button);
  tw::Kill(button);
  // Comes after the old tween is gone, so repeated restarts all swell from 1.
  button->set_localScale(engine::Vector3(1.0f));
  tw::Scale(button, engine::Vector3(scale), duration)
      .SetEase(engine::Ease::InQuad)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace Tarsk
