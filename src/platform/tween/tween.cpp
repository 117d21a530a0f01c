/*
 * Turns each call on a tween or sequence handle into a lookup of its pooled record by manager,
 * index and generation, then reads or edits that record directly. When the lookup yields nothing,
 * setters still return the handle for chaining and queries return a neutral value. Settings that a
 * timeline has already been computed from are refused once the record has started or is nested.
 * Killing, restarting and placing things on a timeline go to the manager, because those steps
 * touch other records or run callbacks.
 */
#include "platform/tween/tween.hpp"

#include <cmath>
#include <exception>
#include <limits>

#include "platform/log/log.hpp"
#include "platform/tween/tween_manager.hpp"
#include "platform/tween/tween_record.hpp"

namespace engine {

using detail::Record;
using detail::ValueKind;

namespace {

// Returns true when the caller must skip its change. Either flag is enough: locking a sequence
// sets initialized, while completing a tween early sets startFired just before OnStart runs.
bool WarnIfStarted(const Record& r, const char* what) {
  if (r.initialized || r.startFired) {
    Log::Warningf("Tween.{}: the tween has already started; ignored", what);
    return true;
  }
  return false;
}

// InsertChild has already folded a nested record's delay and loop count into the start and end
// stored in its parent, so a later change here would no longer match the parent's timeline.
bool WarnIfNested(const Record& r, const char* what) {
  if (r.nested) {
    Log::Warningf("Tween.{}: not possible on a tween inside a sequence; ignored", what);
    return true;
  }
  return false;
}

}  // namespace

// The record behind a handle, or null when the handle is empty or stale.
#define SK_RECORD() (this->m_Mgr ? this->m_Mgr->Find(this->m_Index, this->m_Gen) : nullptr)

template <class Self>
Self& TweenHandle<Self>::SetDelay(float seconds) {
  if (Record* r = SK_RECORD()) {
    if (!WarnIfNested(*r, "SetDelay") && !WarnIfStarted(*r, "SetDelay")) {
      // NaN, infinite and negative delays all become 0.
      r->delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
      r->delayElapsed = 0.0f;
      // A delay of 0 counts as already waited, so the first update goes straight to playing.
      r->delayDone = r->delay <= 0.0f;
    }
  }
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetLoops(int loops, LoopType type) {
  if (Record* r = SK_RECORD()) {
    if (!WarnIfNested(*r, "SetLoops") && !WarnIfStarted(*r, "SetLoops")) {
      // The stored count is either -1 or at least 1: 0 becomes 1 and -5 becomes -1.
      if (loops == 0) loops = 1;
      if (loops < -1) loops = -1;
      // Two copies are kept because completing an endless tween overwrites loops with a finite
      // number; Restart brings the requested count back from loopsSetting.
      r->loops = r->loopsSetting = loops;
      r->loopType = type;
    }
  }
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetUpdate(bool unscaled) {
  if (Record* r = SK_RECORD()) r->unscaled = unscaled;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetTimeScale(float scale) {
  // A scale of 0, which NaN and negative input also give, holds the position in place, yet the
  // tween is not paused and IsPlaying still says true.
  if (Record* r = SK_RECORD()) r->timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetTarget(const void* target) {
  if (Record* r = SK_RECORD()) r->target = target;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetId(int id) {
  if (Record* r = SK_RECORD()) r->id = id;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetLink(Ref<Object> object) {
  if (Record* r = SK_RECORD()) {
    // Must be read before the move below empties the argument. The flag tells a tween that never
    // had a link from one whose linked object has since gone; only the latter gets killed.
    r->hasLink = object.WasSet();
    r->link = std::move(object);
  }
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnStart(TweenCallback cb) {
  // There is one slot per event, so a second call replaces the earlier callback. The same holds
  // for the other four events.
  if (Record* r = SK_RECORD()) r->onStart = std::move(cb);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnUpdate(TweenCallback cb) {
  if (Record* r = SK_RECORD()) r->onUpdate = std::move(cb);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnStepComplete(TweenCallback cb) {
  if (Record* r = SK_RECORD()) r->onStepComplete = std::move(cb);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnComplete(TweenCallback cb) {
  if (Record* r = SK_RECORD()) r->onComplete = std::move(cb);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnKill(TweenCallback cb) {
  if (Record* r = SK_RECORD()) r->onKill = std::move(cb);
  return self();
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) {
  if (Record* r = SK_RECORD()) m_Mgr->KillRecord(*r, complete);
}

template <class Self>
void TweenHandle<Self>::Complete() {
  if (Record* r = SK_RECORD()) m_Mgr->KillRecord(*r, true);
}

template <class Self>
void TweenHandle<Self>::Pause() {
  // The frame loop looks at the pause flag of root records, so a child is paused through its
  // sequence.
  if (Record* r = SK_RECORD())
    if (!WarnIfNested(*r, "Pause")) r->paused = true;
}

template <class Self>
void TweenHandle<Self>::Play() {
  if (Record* r = SK_RECORD())
    if (!WarnIfNested(*r, "Play")) r->paused = false;
}

template <class Self>
void TweenHandle<Self>::TogglePause() {
  if (Record* r = SK_RECORD())
    if (!WarnIfNested(*r, "TogglePause")) r->paused = !r->paused;
}

// Works only while the record is alive: the lookup rejects killed records, so a tween that
// completed and was killed cannot be brought back.
template <class Self>
void TweenHandle<Self>::Restart(bool includeDelay) {
  if (Record* r = SK_RECORD()) m_Mgr->RestartRecord(*r, includeDelay);
}

template <class Self>
bool TweenHandle<Self>::IsActive() const {
  return SK_RECORD() != nullptr;
}

template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
  const Record* r = SK_RECORD();
  if (!r) return false;
  // A nested tween takes its paused state from the outermost sequence. The const_cast only
  // satisfies Root's signature; Root just follows parent links and changes nothing.
  const Record& root = m_Mgr->Root(const_cast<Record&>(*r));
  return !root.paused && !root.complete && !r->complete;
}

template <class Self>
bool TweenHandle<Self>::IsComplete() const {
  const Record* r = SK_RECORD();
  return r && r->complete;
}

template <class Self>
bool TweenHandle<Self>::IsNested() const {
  const Record* r = SK_RECORD();
  return r && r->nested;
}

template <class Self>
float TweenHandle<Self>::Elapsed(bool includeLoops) const {
  const Record* r = SK_RECORD();
  if (!r) return 0.0f;
  if (!includeLoops) return r->position;
  // With a loop duration of 1.5, loopIndex 2 and position 0.5 this gives 2 * 1.5 + 0.5 = 3.5
  // seconds.
  return static_cast<float>(r->loopIndex) * r->duration + r->position;
}

template <class Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
  const Record* r = SK_RECORD();
  if (!r) return 0.0f;
  if (!includeLoops) return r->duration;
  if (r->loops < 0) return std::numeric_limits<float>::infinity();
  return r->duration * static_cast<float>(r->loops);
}

template <class Self>
int TweenHandle<Self>::CompletedLoops() const {
  const Record* r = SK_RECORD();
  if (!r) return 0;
  // loopIndex counts from 0 and stays on the last loop at completion, hence the extra one. A tween
  // of 3 loops reports 2 during its third loop and 3 once complete.
  return r->complete ? r->loopIndex + 1 : r->loopIndex;
}

template <class Self>
int TweenHandle<Self>::Loops() const {
  const Record* r = SK_RECORD();
  return r ? r->loops : 0;
}

template <class Self>
float TweenHandle<Self>::Delay() const {
  const Record* r = SK_RECORD();
  return r ? r->delay : 0.0f;
}

template <class Self>
const void* TweenHandle<Self>::Target() const {
  const Record* r = SK_RECORD();
  return r ? r->target : nullptr;
}

template <class Self>
int TweenHandle<Self>::Id() const {
  const Record* r = SK_RECORD();
  return r ? r->id : kNoTweenId;
}

// The member templates are defined in this .cpp, so these two lines generate the code other
// translation units link against. A further handle type needs its own line here.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

// ---------------------------------------------------------------------------------------------
// Tween

Tween::Tween(const Sequence& sequence) : TweenHandle(sequence.m_Mgr, sequence.m_Index, sequence.m_Gen) {}

bool Tween::IsSequence() const {
  const Record* r = SK_RECORD();
  return r && r->IsSequence();
}

// Unset is resolved to the manager's default at this call, so changing that default later leaves
// this tween alone. Dropping the custom curve lets the named ease take effect, even on a tween
// that is already running.
Tween& Tween::SetEase(Ease ease) {
  if (Record* r = SK_RECORD()) {
    if (r->IsSequence()) return *this;
    r->ease = ease == Ease::Unset ? m_Mgr->DefaultEase() : ease;
    r->easeParam1 = DefaultEaseParameter(r->ease);
    r->easeParam2 = 0.0f;
    r->customEase.Reset();
    r->customEased = false;
  }
  return *this;
}

// As above, but the caller's two parameters replace the default parameter of the ease.
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (Record* r = SK_RECORD()) {
    if (r->IsSequence()) return *this;
    r->ease = ease == Ease::Unset ? m_Mgr->DefaultEase() : ease;
    r->easeParam1 = overshootOrAmplitude;
    r->easeParam2 = period;
    r->customEase.Reset();
    r->customEased = false;
  }
  return *this;
}

Tween& Tween::SetEase(EaseFunction curve) {
  if (Record* r = SK_RECORD())
    if (!r->IsSequence()) {
      r->customEase = std::move(curve);
      // Tests the stored curve because the argument has been moved from. An empty curve clears the
      // flag, and the named ease still held in the record applies again.
      r->customEased = static_cast<bool>(r->customEase);
    }
  return *this;
}

// From clears this flag and takes its own relative argument, so a SetRelative made before From has
// no effect.
Tween& Tween::SetRelative(bool relative) {
  if (Record* r = SK_RECORD()) {
    if (r->IsSequence() || WarnIfStarted(*r, "SetRelative")) return *this;
    r->relative = relative;
  }
  return *this;
}

namespace {

// An Euler tween takes a vec3 because no SetFrom overload passes the Euler kind. Nor does one pass
// None or Path, so those tweens are refused here.
bool FromMatches(ValueKind tween, ValueKind given) {
  if (tween == given) return true;
  return tween == ValueKind::Euler && given == ValueKind::Vec3;
}

// Accepts a null record so the overloads below can pass their lookup result unchecked.
void SetFromValue(Record* r, ValueKind kind, const glm::vec4& value, bool setImmediately) {
  if (!r || r->IsSequence() || WarnIfStarted(*r, "SetFrom")) return;
  if (!FromMatches(r->valueKind, kind)) {
    Log::Warning("Tween.SetFrom: the value's type does not match the tween; ignored");
    return;
  }
  r->hasFrom = true;
  r->from = value;
  if (!setImmediately) return;
  try {
    // The setter can be called without a test: a matching kind rules out None, and CreateTweener
    // turns a tweener without a setter into None. If it throws, the error is logged and the tween
    // keeps its new start value.
    r->setter(r->from);
  } catch (const std::exception& e) {
    Log::Exception(fmt::format("tween setter threw: {}", e.what()));
  }
}

}  // namespace

// Each overload packs its value into a vec4, the form in which records store values of every kind.
Tween& Tween::SetFrom(float value, bool setImmediately) {
  SetFromValue(SK_RECORD(), ValueKind::Float, detail::ValueTraits<float>::To(value), setImmediately);
  return *this;
}
Tween& Tween::SetFrom(const glm::vec2& value, bool setImmediately) {
  SetFromValue(SK_RECORD(), ValueKind::Vec2, detail::ValueTraits<glm::vec2>::To(value), setImmediately);
  return *this;
}
Tween& Tween::SetFrom(const glm::vec3& value, bool setImmediately) {
  SetFromValue(SK_RECORD(), ValueKind::Vec3, detail::ValueTraits<glm::vec3>::To(value), setImmediately);
  return *this;
}
Tween& Tween::SetFrom(const glm::vec4& value, bool setImmediately) {
  SetFromValue(SK_RECORD(), ValueKind::Vec4, detail::ValueTraits<glm::vec4>::To(value), setImmediately);
  return *this;
}
Tween& Tween::SetFrom(const glm::quat& value, bool setImmediately) {
  SetFromValue(SK_RECORD(), ValueKind::Quat, detail::ValueTraits<glm::quat>::To(value), setImmediately);
  return *this;
}

// Swaps the ends of the tween. With a current value of 5 and a given end of 2 it will run from 2
// to 5; with relative it runs from 7 to 5.
Tween& Tween::From(bool setImmediately, bool relative) {
  Record* r = SK_RECORD();
  if (!r || r->IsSequence() || WarnIfStarted(*r, "From")) return *this;
  if (r->valueKind == ValueKind::None || r->valueKind == ValueKind::Path) {
    Log::Warning("Tween.From: not possible on this kind of tween; ignored");
    return *this;
  }
  try {
    // Read before the record is changed, so a getter that throws leaves the tween as it was.
    // Without a getter the current value counts as zero.
    const glm::vec4 current = r->getter ? r->getter() : glm::vec4(0.0f);
    glm::vec4 from = r->end;
    if (relative) {
      if (r->valueKind == ValueKind::Quat) {
        // Rotations combine by multiplication, the current one on the left; adding quaternion
        // components would not give a rotation.
        from = detail::ValueTraits<glm::quat>::To(detail::ValueTraits<glm::quat>::From(current) *
                                                  detail::ValueTraits<glm::quat>::From(r->end));
      } else {
        from = current + r->end;
      }
    }
    r->hasFrom = true;
    r->from = from;
    r->end = current;
    // The end is now an absolute value, so a flag left set would have it counted from the start
    // value.
    r->relative = false;
    if (setImmediately) r->setter(r->from);
  } catch (const std::exception& e) {
    Log::Exception(fmt::format("tween getter/setter threw: {}", e.what()));
  }
  return *this;
}

// ---------------------------------------------------------------------------------------------
// Sequence

Sequence& Sequence::Append(Tween tween) {
  // The current duration is the insertion time. Appending 1 second and then 2 seconds to an empty
  // sequence gives 0 to 1 and 1 to 3.
  if (Record* r = SK_RECORD()) m_Mgr->InsertChild(m_Index, tween, r->duration, false);
  return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
  if (SK_RECORD()) m_Mgr->InsertChild(m_Index, tween, 0.0f, true);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  // lastInsert is the insertion time before the earlier child's own delay, so joined tweens each
  // wait their own delay from the same moment. Intervals appended and callbacks added in between
  // do not change it.
  if (Record* r = SK_RECORD()) m_Mgr->InsertChild(m_Index, tween, r->lastInsert, false);
  return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
  if (SK_RECORD()) m_Mgr->InsertChild(m_Index, tween, atTime, false);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (Record* r = SK_RECORD()) {
    if (r->initialized || r->nested) {
      Log::Warning("Sequence.AppendInterval: the sequence has already started or is nested; ignored");
    } else if (std::isfinite(seconds) && seconds > 0.0f) {
      // A trailing gap needs no entry, only a longer timeline: at duration 3, an interval of 0.5
      // makes the next Append start at 3.5.
      r->duration += seconds;
    }
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (Record* r = SK_RECORD()) {
    if (r->initialized || r->nested) {
      Log::Warning("Sequence.PrependInterval: the sequence has already started or is nested; ignored");
    } else if (std::isfinite(seconds) && seconds > 0.0f) {
      // Unlike a trailing gap, a leading one has to move every existing entry.
      m_Mgr->ShiftEntries(*r, seconds);
    }
  }
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback cb) {
  // Sits exactly at the current end and does not lengthen the sequence; a tween appended next
  // starts at the same time and is placed after it.
  if (Record* r = SK_RECORD()) m_Mgr->InsertCallback(m_Index, r->duration, std::move(cb), false);
  return *this;
}

Sequence& Sequence::PrependCallback(TweenCallback cb) {
  // Takes no time, so nothing shifts; it is only ordered ahead of entries that also start at 0.
  if (SK_RECORD()) m_Mgr->InsertCallback(m_Index, 0.0f, std::move(cb), true);
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, TweenCallback cb) {
  // A time beyond the current end lengthens the sequence up to that time.
  if (SK_RECORD()) m_Mgr->InsertCallback(m_Index, atTime, std::move(cb), false);
  return *this;
}

#undef SK_RECORD

}  // namespace engine
