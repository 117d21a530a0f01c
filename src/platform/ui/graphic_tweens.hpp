#pragma once

// Fades of a UI graphic's alpha, targeted at the graphic and linked to its object.

#include "platform/core/game_object.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/graphic.hpp"

namespace engine::tween {

inline Tween Fade(Graphic* graphic, float to, float duration) {
  Ref<Graphic> g(graphic);
  return To([g] { return g ? g->alpha() : 0.0f; },
            [g](float a) {
              if (g) g->set_alpha(a);
            },
            to, duration)
      .SetTarget(graphic)
      .SetLink(Ref<Object>(graphic->gameObject()));
}

}  // namespace engine::tween
