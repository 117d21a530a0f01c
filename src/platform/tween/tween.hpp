#pragma once

#include <climits>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/object.hpp"
#include "platform/core/ref.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/small_function.hpp"

namespace engine {

class TweenManager;
class Sequence;

// How a tween with several loops goes from one loop to the next.
// Restart: jump back to the start. Yoyo: play the next loop backwards (the ease is mirrored in
// time). Incremental: each loop continues from where the previous one ended (tweeners only;
// sequences treat it as Restart).
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

// Euler-angle rotations: Fast turns each axis the short way (never more than 180 degrees);
// FastBeyond360 interpolates the raw angles, so (0,0,0) -> (0,720,0) turns twice.
enum class RotateMode : std::uint8_t { Fast, FastBeyond360 };

using TweenCallback = SmallFunction<void(), 48>;

inline constexpr int kNoTweenId = INT_MIN;

// A lightweight handle to a pooled tween or sequence record. Copy it freely. Once the tween is
// killed (or completes and is killed) every call through any copy of the handle does nothing and
// every query answers "not active", even after the record has been reused for another tween.
// Handles must not outlive the manager that made them.
//
// Setters return the handle for chaining. Timing setters (delay, loops) only work before the
// tween starts and before it is put in a sequence; the rest work any time.
template <class Self>
class TweenHandle {
 public:
  Self& SetDelay(float seconds);
  // `loops` -1 loops forever; 0 counts as 1.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: advanced with the unscaled delta time (independent of the time scale).
  Self& SetUpdate(bool unscaled);
  // Multiplies this tween's own delta time (1 by default).
  Self& SetTimeScale(float scale);
  Self& SetTarget(const void* target);
  Self& SetId(int id);
  // Killed without any callback as soon as `object` reads null (checked every frame and before
  // manager-wide operations). Only honoured on root tweens and sequences, not nested ones.
  Self& SetLink(Ref<Object> object);

  Self& OnStart(TweenCallback cb);
  Self& OnUpdate(TweenCallback cb);
  Self& OnStepComplete(TweenCallback cb);
  Self& OnComplete(TweenCallback cb);
  Self& OnKill(TweenCallback cb);

  // Stops the tween. With `complete` it first jumps to the end (see Complete()).
  void Kill(bool complete = false);
  // Jumps to the end, running on the way every callback it passes (nested tweens included) in
  // time order, then OnComplete and OnKill. An infinitely looping tween ends at the end of its
  // current loop (for a Yoyo loop playing backwards that is the start value).
  void Complete();
  void Pause();
  void Play();
  void TogglePause();
  // Back to the start (values rewound to the recorded start values) and playing again;
  // OnStart runs again when it starts. With `includeDelay` the delay is waited again.
  void Restart(bool includeDelay = true);

  // The handle refers to a live tween (nested ones stay active while their sequence lives).
  bool IsActive() const;
  // Active, not paused and not complete.
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsNested() const;
  // Seconds played, without the delay; with `includeLoops` counting finished loops too.
  float Elapsed(bool includeLoops = true) const;
  // One loop's duration, or all loops (infinity for infinite loops).
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  int Loops() const;
  float Delay() const;
  const void* Target() const;
  int Id() const;

  // Forgets the tween (the tween itself keeps running).
  void Reset() { m_Mgr = nullptr; }
  friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
    return a.m_Mgr == b.m_Mgr && a.m_Index == b.m_Index && a.m_Gen == b.m_Gen;
  }

 protected:
  friend class TweenManager;
  TweenHandle() = default;
  TweenHandle(TweenManager* mgr, std::uint32_t index, std::uint32_t gen)
      : m_Mgr(mgr), m_Index(index), m_Gen(gen) {}
  Self& self() { return static_cast<Self&>(*this); }

  TweenManager* m_Mgr = nullptr;
  std::uint32_t m_Index = 0;
  std::uint32_t m_Gen = 0;
};

// A tweener (a value driven by getter/setter), a delayed call, or any sequence seen as a tween.
class Tween : public TweenHandle<Tween> {
 public:
  Tween() = default;
  Tween(const Sequence& sequence);  // NOLINT: a sequence is a tween

  // Tweener-only settings; ignored on sequences.
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
  Tween& SetEase(EaseFunction curve);
  // The end value counts from the start value (end = start + given; rotations: start * given).
  Tween& SetRelative(bool relative = true);
  // Starts from `value` instead of the getter's value. With `setImmediately` the target gets the
  // value now; otherwise when the tween starts (after its delay). The type must match the tween.
  Tween& SetFrom(float value, bool setImmediately = true);
  Tween& SetFrom(const glm::vec2& value, bool setImmediately = true);
  Tween& SetFrom(const glm::vec3& value, bool setImmediately = true);
  Tween& SetFrom(const glm::vec4& value, bool setImmediately = true);
  Tween& SetFrom(const glm::quat& value, bool setImmediately = true);
  // Turns a To tween into a From tween: it goes from the given end value (plus the current value
  // when `relative`) to the current value, read now. With `setImmediately` the target jumps now.
  Tween& From(bool setImmediately = true, bool relative = false);

  bool IsSequence() const;

 private:
  friend class TweenManager;
  using TweenHandle::TweenHandle;
};

// A timeline of tweens, intervals and callbacks. Build it completely before its first update:
// once it has started (or has been put inside another sequence that started) it is locked.
// Nested tweens belong to the sequence: they are not updated on their own, can't be killed,
// paused or completed on their own, and are killed (OnKill) with the sequence. Their delay is
// added to their insertion time; an infinite loop count inside a sequence counts as 1.
class Sequence : public TweenHandle<Sequence> {
 public:
  Sequence() = default;

  // At the end of the timeline.
  Sequence& Append(Tween tween);
  // At the start; everything else moves later by the tween's length.
  Sequence& Prepend(Tween tween);
  // At the same time as the last Append, Prepend, Join or Insert.
  Sequence& Join(Tween tween);
  Sequence& Insert(float atTime, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(TweenCallback cb);
  Sequence& PrependCallback(TweenCallback cb);
  Sequence& InsertCallback(float atTime, TweenCallback cb);

 private:
  friend class TweenManager;
  friend class Tween;
  using TweenHandle::TweenHandle;
};

}  // namespace engine
