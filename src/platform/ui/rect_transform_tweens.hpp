#pragma once

// Tweens of a UI element's anchored position (where the layout places it), targeted at the
// RectTransform and linked to its object.

#include "platform/core/game_object.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine::tween {

inline Tween AnchoredMove(RectTransform* rect, const Vector2& to, float duration) {
  Ref<RectTransform> r(rect);
  return To([r] { return r ? r->anchoredPosition : Vector2(0.0f); },
            [r](const Vector2& p) {
              if (r) r->anchoredPosition = p;
            },
            to, duration)
      .SetTarget(rect)
      .SetLink(Ref<Object>(rect->gameObject()));
}

inline Tween AnchoredY(RectTransform* rect, float to, float duration) {
  Ref<RectTransform> r(rect);
  return To([r] { return r ? r->anchoredPosition.y : 0.0f; },
            [r](float y) {
              if (r) r->SetAnchoredY(y);
            },
            to, duration)
      .SetTarget(rect)
      .SetLink(Ref<Object>(rect->gameObject()));
}

}  // namespace engine::tween
