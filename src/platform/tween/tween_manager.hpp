#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/frame_system.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/small_function.hpp"
#include "platform/tween/tween.hpp"

namespace engine {

namespace detail {

struct Record;
enum class RecordKind : std::uint8_t;

// Every tweened value travels as a vec4 inside the engine (quaternions as x, y, z, w).
enum class ValueKind : std::uint8_t { None, Float, Vec2, Vec3, Vec4, Quat, Euler, Path };
using Getter4 = SmallFunction<glm::vec4(), 48>;
using Setter4 = SmallFunction<void(const glm::vec4&), 48>;

template <class T>
struct ValueTraits {
  static constexpr bool kSupported = false;
};
template <>
struct ValueTraits<float> {
  static constexpr bool kSupported = true;
  static constexpr ValueKind kKind = ValueKind::Float;
  static glm::vec4 To(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
  static float From(const glm::vec4& v) { return v.x; }
};
template <>
struct ValueTraits<glm::vec2> {
  static constexpr bool kSupported = true;
  static constexpr ValueKind kKind = ValueKind::Vec2;
  static glm::vec4 To(const glm::vec2& v) { return {v.x, v.y, 0.0f, 0.0f}; }
  static glm::vec2 From(const glm::vec4& v) { return {v.x, v.y}; }
};
template <>
struct ValueTraits<glm::vec3> {
  static constexpr bool kSupported = true;
  static constexpr ValueKind kKind = ValueKind::Vec3;
  static glm::vec4 To(const glm::vec3& v) { return {v.x, v.y, v.z, 0.0f}; }
  static glm::vec3 From(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct ValueTraits<glm::vec4> {
  static constexpr bool kSupported = true;
  static constexpr ValueKind kKind = ValueKind::Vec4;
  static glm::vec4 To(const glm::vec4& v) { return v; }
  static glm::vec4 From(const glm::vec4& v) { return v; }
};
template <>
struct ValueTraits<glm::quat> {
  static constexpr bool kSupported = true;
  static constexpr ValueKind kKind = ValueKind::Quat;
  static glm::vec4 To(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
  static glm::quat From(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};

template <class T>
struct IsStdFunction : std::false_type {};
template <class Sig>
struct IsStdFunction<std::function<Sig>> : std::true_type {};

// An empty std::function or a null function pointer stands for "no getter/setter".
template <class F>
bool IsEmptyCallable(const F& f) {
  if constexpr (std::is_pointer_v<std::decay_t<F>> || IsStdFunction<std::decay_t<F>>::value) {
    return !f;
  } else {
    return false;
  }
}

template <class T, class G>
Getter4 MakeGetter(G&& getter) {
  if (IsEmptyCallable(getter)) return {};
  return Getter4([g = std::forward<G>(getter)]() mutable -> glm::vec4 {
    return ValueTraits<T>::To(static_cast<T>(g()));
  });
}
template <class T, class S>
Setter4 MakeSetter(S&& setter) {
  if (IsEmptyCallable(setter)) return {};
  return Setter4([s = std::forward<S>(setter)](const glm::vec4& v) mutable { s(ValueTraits<T>::From(v)); });
}

}  // namespace detail

// A getter returns the tweened value (anything convertible to T); a setter takes it.
template <class G, class T>
concept TweenGetter = std::is_invocable_v < std::decay_t<G>
& > &&std::is_convertible_v<std::invoke_result_t<std::decay_t<G>&>, T>;
template <class S, class T>
concept TweenSetter = std::is_invocable_v < std::decay_t<S>
&, T > ;

// The tween engine: owns every tween and sequence record and advances them once per frame.
//
// Frame model. OnFrame(deltaTime, unscaledDeltaTime) advances each live root tween by one of the
// two (SetUpdate(true) picks the unscaled one) times its own time scale. A tween's start value is
// read from its getter on its first update after the delay (OnStart then runs), and that update
// already plays the rest of the frame's time. A delta of 0 (time scale 0) leaves a tween alone.
// Tweens created while OnFrame runs (in a callback) are first advanced on the next frame.
//
// Exactness. One update may pass several loop ends and several children of a sequence: the
// engine walks through them in time order, setting each child to its exact end value and
// running each callback (sequence callbacks, OnStepComplete, OnComplete of nested tweens) at its
// place in time, however large the step.
//
// Safety. Callbacks may create tweens, kill any tween (themselves included), complete or restart
// tweens. A killed tween's handle goes stale at once; its record returns to the pool at a safe
// point (the end of the frame or the next creation outside any update), never while one of its
// callbacks is on the stack. An exception thrown by a callback is logged and the update goes on;
// one thrown by a getter, setter or custom ease is logged and the tween is killed silently.
//
// Allocation. Records, their callables (up to 48 bytes of captures inline) and their internal
// arrays are pooled; once warm, updating, creating and killing tweens does not touch the heap.
//
// Main thread only.
class TweenManager final : public IFrameSystem {
 public:
  TweenManager();
  ~TweenManager() override;  // drops every tween without running callbacks
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The process-wide manager the facade (engine::tween) uses. A new manager makes itself current
  // when none is; destroying the current one clears it. Without any manager, Current() logs once
  // and hands out a spare manager that nothing advances.
  static TweenManager& Current();
  static TweenManager* CurrentOrNull();
  static void SetCurrent(TweenManager* manager);

  void OnFrame(float deltaTime, float unscaledDeltaTime) override;

  // --- creation -------------------------------------------------------------------------
  // Tweens the value from its getter's value at start to `endValue` over `duration` seconds.
  template <class G, class S>
  requires TweenGetter<G, float> && TweenSetter<S, float> Tween To(G&& getter, S&& setter, float endValue,
                                                                   float duration) {
    return MakeTo<float>(std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
  }
  template <class G, class S>
  requires TweenGetter<G, glm::vec2> && TweenSetter<S, glm::vec2> Tween To(G&& getter, S&& setter,
                                                                           const glm::vec2& endValue,
                                                                           float duration) {
    return MakeTo<glm::vec2>(std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
  }
  template <class G, class S>
  requires TweenGetter<G, glm::vec3> && TweenSetter<S, glm::vec3> Tween To(G&& getter, S&& setter,
                                                                           const glm::vec3& endValue,
                                                                           float duration) {
    return MakeTo<glm::vec3>(std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
  }
  template <class G, class S>
  requires TweenGetter<G, glm::vec4> && TweenSetter<S, glm::vec4> Tween To(G&& getter, S&& setter,
                                                                           const glm::vec4& endValue,
                                                                           float duration) {
    return MakeTo<glm::vec4>(std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
  }
  // Rotations: spherical interpolation along the shortest arc.
  template <class G, class S>
  requires TweenGetter<G, glm::quat> && TweenSetter<S, glm::quat> Tween To(G&& getter, S&& setter,
                                                                           const glm::quat& endValue,
                                                                           float duration) {
    return MakeTo<glm::quat>(std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
  }

  // From `from` to `to`; the target gets `from` when the tween starts (after its delay).
  template <class G, class S, class T>
  requires detail::ValueTraits<T>::kSupported && TweenGetter<G, T> && TweenSetter<S, T> Tween
  FromTo(G&& getter, S&& setter, const T& from, const T& to, float duration) {
    Tween t = MakeTo<T>(std::forward<G>(getter), std::forward<S>(setter), to, duration);
    t.SetFrom(from, false);
    return t;
  }
  template <class G, class S>
  requires TweenGetter<G, float> && TweenSetter<S, float> Tween FromTo(G&& getter, S&& setter, float from,
                                                                       float to, float duration) {
    return FromTo<G, S, float>(std::forward<G>(getter), std::forward<S>(setter), from, to, duration);
  }

  // Euler angles in degrees through a vec3 getter/setter ("rotate to/by angles"). With
  // SetRelative the angles are added to the start angles (full turns allowed in either mode).
  template <class G, class S>
  requires TweenGetter<G, glm::vec3> && TweenSetter<S, glm::vec3> Tween
  ToEuler(G&& getter, S&& setter, const glm::vec3& endAngles, float duration,
          RotateMode mode = RotateMode::Fast) {
    return CreateEuler(detail::MakeGetter<glm::vec3>(std::forward<G>(getter)),
                       detail::MakeSetter<glm::vec3>(std::forward<S>(setter)), endAngles, duration, mode);
  }

  // Oscillates around the start value, first towards +punch, then back and forth with
  // decreasing size; ends exactly on the start value. `vibrato` is oscillations per second,
  // `elasticity` (0..1) how far it swings back past the start.
  template <class G, class S>
  requires TweenGetter<G, glm::vec3> && TweenSetter<S, glm::vec3> Tween Punch(G&& getter, S&& setter,
                                                                              const glm::vec3& punch,
                                                                              float duration,
                                                                              int vibrato = 10,
                                                                              float elasticity = 1.0f) {
    return CreatePunch(detail::MakeGetter<glm::vec3>(std::forward<G>(getter)),
                       detail::MakeSetter<glm::vec3>(std::forward<S>(setter)), punch, duration, vibrato,
                       elasticity);
  }

  // Random offsets around the start value, `vibrato` per second, each direction turned up to
  // `randomness` degrees away from the opposite of the previous one; ends exactly on the start
  // value. A float strength bounds the offset's length; a vec3 strength bounds each axis (an
  // axis with 0 does not move). `fadeOut` shrinks the offsets to 0 over the duration.
  // `snapping` rounds the offsets to whole units.
  template <class G, class S>
  requires TweenGetter<G, glm::vec3> && TweenSetter<S, glm::vec3> Tween
  Shake(G&& getter, S&& setter, float duration, float strength = 1.0f, int vibrato = 10,
        float randomness = 90.0f, bool snapping = false, bool fadeOut = true) {
    return CreateShake(detail::MakeGetter<glm::vec3>(std::forward<G>(getter)),
                       detail::MakeSetter<glm::vec3>(std::forward<S>(setter)), duration, glm::vec3(strength),
                       false, vibrato, randomness, snapping, fadeOut);
  }
  template <class G, class S>
  requires TweenGetter<G, glm::vec3> && TweenSetter<S, glm::vec3> Tween
  Shake(G&& getter, S&& setter, float duration, const glm::vec3& strength, int vibrato = 10,
        float randomness = 90.0f, bool snapping = false, bool fadeOut = true) {
    return CreateShake(detail::MakeGetter<glm::vec3>(std::forward<G>(getter)),
                       detail::MakeSetter<glm::vec3>(std::forward<S>(setter)), duration, strength, true,
                       vibrato, randomness, snapping, fadeOut);
  }

  // Calls `callback` after `delay` seconds (as OnStepComplete, so SetLoops(-1) repeats it and
  // OnComplete stays free). Killable by target and id like any tween.
  Tween DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = false);

  Sequence NewSequence();

  // --- manager-wide operations (root tweens and sequences whose own target/id matches; nested
  // tweens are reached through their sequence). They act on the tweens alive when called.
  // Each returns how many tweens it touched.
  int Kill(const void* target, bool complete = false);
  int Complete(const void* target);
  int KillById(int id, bool complete = false);
  int KillAll(bool complete = false);
  int Pause(const void* target);
  int Play(const void* target);
  bool IsTweening(const void* target) const;
  // Live root tweens and sequences (nested tweens not counted), paused ones included.
  int ActiveCount() const;

  // Randomness of Shake. The generator starts from a fixed seed, so runs repeat.
  void Seed(std::uint32_t seed);
  // The ease new tweens get (OutQuad unless changed).
  void SetDefaultEase(Ease ease) { m_DefaultEase = ease == Ease::Unset ? kDefaultEase : ease; }
  Ease DefaultEase() const { return m_DefaultEase; }

  // Pool statistics, for tests and the developer console.
  std::size_t PoolCapacity() const { return m_RecordCount; }
  std::size_t PoolFree() const { return m_Free.size() + m_FreeSequences.size(); }
  // Makes ready `count` free records with a sequence's room, so that many sequences can run
  // at once before one has to grow its storage.
  void ReserveSequences(std::size_t count);

 private:
  template <class>
  friend class TweenHandle;
  friend class Tween;
  friend class Sequence;

  struct ActiveEntry {
    std::uint32_t index;
    std::uint32_t generation;
  };

  template <class T, class G, class S>
  Tween MakeTo(G&& getter, S&& setter, const T& endValue, float duration) {
    return CreateTweener(detail::ValueTraits<T>::kKind, detail::MakeGetter<T>(std::forward<G>(getter)),
                         detail::MakeSetter<T>(std::forward<S>(setter)), detail::ValueTraits<T>::To(endValue),
                         duration);
  }

  // Pool.
  detail::Record& At(std::uint32_t index) const;
  detail::Record* Find(std::uint32_t index, std::uint32_t generation) const;
  void GrowPool();
  static void MakeSequenceRoom(detail::Record& r);
  std::uint32_t Allocate(detail::RecordKind kind);
  void Free(std::uint32_t index);
  void Compact();
  void MaybeCompact();
  detail::Record& Root(detail::Record& r) const;

  // Creation.
  Tween CreateTweener(detail::ValueKind kind, detail::Getter4 getter, detail::Setter4 setter,
                      const glm::vec4& end, float duration);
  Tween CreateEuler(detail::Getter4 getter, detail::Setter4 setter, const glm::vec3& endAngles,
                    float duration, RotateMode mode);
  Tween CreatePunch(detail::Getter4 getter, detail::Setter4 setter, const glm::vec3& punch, float duration,
                    int vibrato, float elasticity);
  Tween CreateShake(detail::Getter4 getter, detail::Setter4 setter, float duration, const glm::vec3& strength,
                    bool perAxis, int vibrato, float randomness, bool snapping, bool fadeOut);
  Tween HandleOf(std::uint32_t index);
  float RandomRange(float min, float max);

  // Sequence building.
  bool CanNest(detail::Record& seq, std::uint32_t seqIndex, const Tween& child, const char* op);
  void InsertChild(std::uint32_t seqIndex, const Tween& child, float atTime, bool prepend);
  void InsertCallback(std::uint32_t seqIndex, float atTime, TweenCallback cb, bool prepend);
  void ShiftEntries(detail::Record& seq, float by);
  void Lock(detail::Record& seq);

  // Playing (tween_update.cpp).
  void UpdateRoot(detail::Record& r, float dt);
  bool Startup(detail::Record& r);
  void ApplyValue(detail::Record& r, float x);
  void ApplyAtPosition(detail::Record& r);
  void BeginLoop(detail::Record& r);
  bool MoveTo(detail::Record& r, int loop, float pos);
  bool ApplyInLoop(detail::Record& r, float newPos);
  bool SeqProcess(detail::Record& s, float from, float to, bool fresh);
  bool SeqStepForward(detail::Record& s, float a, float b, bool fresh);
  bool SeqStepBackward(detail::Record& s, float a, float b);
  bool ChildGoto(detail::Record& c, float time, bool forward);
  bool Instant(detail::Record& r, bool forward);
  void Rewind(detail::Record& r, bool applyValues);
  void Fire(detail::Record& r, TweenCallback& cb);

  // Operations behind the handles and the manager-wide calls.
  void KillRecord(detail::Record& r, bool complete);
  void KillNow(detail::Record& r, bool runCallbacks);
  void MarkKilled(detail::Record& r);
  void FireKill(detail::Record& r);
  void CompleteRecord(detail::Record& r);
  void RestartRecord(detail::Record& r, bool includeDelay);
  bool LinkDead(const detail::Record& r) const;
  void BumpStamp(detail::Record& r);
  template <class Pred>
  int ForEachRoot(Pred&& pred, bool complete, int op);

  std::vector<std::unique_ptr<detail::Record[]>> m_Chunks;
  std::vector<std::uint32_t> m_Free;
  std::vector<std::uint32_t> m_FreeSequences;  // free records that have a sequence's room
  std::vector<ActiveEntry> m_Active;
  std::uint32_t m_RecordCount = 0;
  int m_Busy = 0;    // > 0 while callbacks may be on the stack: no record is freed
  int m_Silent = 0;  // > 0 while callbacks are suppressed (internal fast-forwards)
  bool m_NeedsCompact = false;
  Ease m_DefaultEase = kDefaultEase;
  std::uint64_t m_Rng = 0;
};

}  // namespace engine
