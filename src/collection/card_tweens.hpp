#pragma once

// The few tweens the card views and panels are animated with, each on a UI element.

#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tarsk::card_tweens {

// The element's x scale (a card turns over by squeezing it to 0 and widening it back).
inline engine::Tween ScaleX(engine::Transform* t, float to, float duration) {
  engine::Ref<engine::Transform> r(t);
  return engine::tween::To([r] { return r ? r->localScale().x : 1.0f; },
                           [r](float x) {
                             if (!r) return;
                             engine::Vector3 s = r->localScale();
                             s.x = x;
                             r->set_localScale(s);
                           },
                           to, duration);
}

// A uniform scale (a badge or a stat line that pops).
inline engine::Tween ScaleUniform(engine::Transform* t, float to, float duration) {
  engine::Ref<engine::Transform> r(t);
  return engine::tween::To([r] { return r ? r->localScale() : engine::Vector3(1.0f); },
                           [r](const engine::Vector3& s) {
                             if (r) r->set_localScale(s);
                           },
                           engine::Vector3(to), duration);
}

inline engine::Tween MoveY(engine::RectTransform* rect, float to, float duration) {
  engine::Ref<engine::RectTransform> r(rect);
  return engine::tween::To([r] { return r ? r->anchoredPosition.y : 0.0f; },
                           [r](float y) {
                             if (r) r->SetAnchoredY(y);
                           },
                           to, duration);
}

inline engine::Tween MoveX(engine::RectTransform* rect, float to, float duration) {
  engine::Ref<engine::RectTransform> r(rect);
  return engine::tween::To([r] { return r ? r->anchoredPosition.x : 0.0f; },
                           [r](float x) {
                             if (r) r->SetAnchoredX(x);
                           },
                           to, duration);
}

inline engine::Tween Move(engine::RectTransform* rect, engine::Vector2 to, float duration) {
  engine::Ref<engine::RectTransform> r(rect);
  return engine::tween::To([r] { return r ? r->anchoredPosition : engine::Vector2(0.0f); },
                           [r](const engine::Vector2& p) {
                             if (r) r->anchoredPosition = p;
                           },
                           to, duration);
}

// The position shake of a collected card or a panel: 0.3 s, strength 20, vibrato 20,
// randomness 90, not snapped, fading out.
inline engine::Tween ShakePosition(engine::RectTransform* rect) {
  engine::Ref<engine::RectTransform> r(rect);
  return engine::tween::Shake(
      [r] { return r ? engine::Vector3(r->anchoredPosition, 0.0f) : engine::Vector3(0.0f); },
      [r](const engine::Vector3& p) {
        if (r) r->anchoredPosition = engine::Vector2(p.x, p.y);
      },
      0.3f, 20.0f, 20, 90.0f, false, true);
}

}  // namespace Tarsk::card_tweens
