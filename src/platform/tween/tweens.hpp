/*
 * Each call goes to whichever manager is current at that moment and its result comes back
 * unchanged, so nothing here keeps state. The creating functions return a handle to chain settings
 * on; the others act on or ask about existing tweens, picked by target, by id or all together. To
 * and FromTo come in pairs, a deduced value type beside a plain float, so that integer literals
 * work as values.
 */
#pragma once

// The facade game code uses: free functions forwarding to TweenManager::Current().
//
//   engine::tween::To([this] { return m_Alpha; }, [this](float a) { m_Alpha = a; }, 0.0f, 0.8f)
//       .SetEase(engine::Ease::Linear)
//       .SetTarget(this)
//       .OnComplete([this] { Hide(); });
//
//   engine::Sequence s = engine::tween::Sequence();
//   s.Append(moveUp).Join(fadeOut).AppendInterval(0.3f).AppendCallback([this] { Hide(); });

#include <utility>

#include "platform/tween/tween.hpp"
#include "platform/tween/tween_manager.hpp"

namespace engine::tween {

inline TweenManager& Manager() { return TweenManager::Current(); }

// The requires-expression repeats the body's call, so for value types the manager cannot tween
// this template drops out of overload resolution instead of failing inside the body.
template <class G, class S, class T>
Tween To(G&& getter, S&& setter, const T& endValue, float duration) requires requires(TweenManager& m) {
  m.To(std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
}
{ return Manager().To(std::forward<G>(getter), std::forward<S>(setter), endValue, duration); }
// A plain number as end value tweens a float (`To(get, set, 1, 0.5f)`).
template <class G, class S>
Tween To(G&& getter, S&& setter, float endValue,
         float duration) requires TweenGetter<G, float> && TweenSetter<S, float> {
  // endValue is already a float here: a literal 1 deduces T as int in the template above, but
  // converts to 1.0f on entering this one.
  return Manager().To(std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
}

// Both ends share one T, so mixed arguments such as 0 and 1.0f fail deduction here and are left to
// the float overload.
template <class G, class S, class T>
Tween FromTo(G&& getter, S&& setter, const T& from, const T& to, float duration) requires
    requires(TweenManager& m) {
  m.FromTo(std::forward<G>(getter), std::forward<S>(setter), from, to, duration);
}
{ return Manager().FromTo(std::forward<G>(getter), std::forward<S>(setter), from, to, duration); }
template <class G, class S>
Tween FromTo(G&& getter, S&& setter, float from, float to,
             float duration) requires TweenGetter<G, float> && TweenSetter<S, float> {
  return Manager().FromTo(std::forward<G>(getter), std::forward<S>(setter), from, to, duration);
}

// With Fast, a non-relative tween has each axis wrapped to at most half a turn at start-up: from
// 350 to 10 it runs +20 degrees and ends at 370.
template <class G, class S>
Tween ToEuler(G&& getter, S&& setter, const glm::vec3& endAngles, float duration,
              RotateMode mode = RotateMode::Fast) {
  return Manager().ToEuler(std::forward<G>(getter), std::forward<S>(setter), endAngles, duration, mode);
}

template <class G, class S>
Tween Punch(G&& getter, S&& setter, const glm::vec3& punch, float duration, int vibrato = 10,
            float elasticity = 1.0f) {
  return Manager().Punch(std::forward<G>(getter), std::forward<S>(setter), punch, duration, vibrato,
                         elasticity);
}

template <class G, class S>
Tween Shake(G&& getter, S&& setter, float duration, float strength = 1.0f, int vibrato = 10,
            float randomness = 90.0f, bool snapping = false, bool fadeOut = true) {
  return Manager().Shake(std::forward<G>(getter), std::forward<S>(setter), duration, strength, vibrato,
                         randomness, snapping, fadeOut);
}
// Leaving strength out selects the overload above, since this one has no default for it.
template <class G, class S>
Tween Shake(G&& getter, S&& setter, float duration, const glm::vec3& strength, int vibrato = 10,
            float randomness = 90.0f, bool snapping = false, bool fadeOut = true) {
  return Manager().Shake(std::forward<G>(getter), std::forward<S>(setter), duration, strength, vibrato,
                         randomness, snapping, fadeOut);
}

inline Tween DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = false) {
  return Manager().DelayedCall(delay, std::move(callback), ignoreTimeScale);
}

// From here on, plain Sequence inside this namespace names the function, so the type has to be
// written engine::Sequence.
inline engine::Sequence Sequence() { return Manager().NewSequence(); }

inline int Kill(const void* target, bool complete = false) { return Manager().Kill(target, complete); }
inline int Complete(const void* target) { return Manager().Complete(target); }
inline int KillById(int id, bool complete = false) { return Manager().KillById(id, complete); }
inline int KillAll(bool complete = false) { return Manager().KillAll(complete); }
inline int Pause(const void* target) { return Manager().Pause(target); }
inline int Play(const void* target) { return Manager().Play(target); }
inline bool IsTweening(const void* target) { return Manager().IsTweening(target); }
inline int ActiveCount() { return Manager().ActiveCount(); }

}  // namespace engine::tween
