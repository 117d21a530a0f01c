// How tweens and sequences move through time. Everything here runs with the manager busy
// (m_Busy > 0), so no record is freed while these functions hold references to it.
//
// A record's play state is (loopIndex, position): position is the time inside the current loop,
// in [0, duration]. Between loops the state is (k + 1, 0) with loopStartPending set until the new
// loop's set-up runs; only the final loop of a finite tween rests at (last, duration), which is
// "complete". The state is always updated *before* a callback runs, so a callback that completes,
// kills or restarts the tween (or anything else) finds it consistent; after every callback the
// caller checks `killed` and `stamp` and stops if either changed.

#include <algorithm>
#include <cmath>
#include <exception>
#include <glm/common.hpp>
#include <glm/ext/quaternion_exponential.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "platform/log/log.hpp"
#include "platform/tween/tween_record.hpp"

namespace engine {

using detail::Record;
using detail::RecordKind;
using detail::SeqEntry;
using detail::ValueKind;

namespace {

// More loop ends than this in one update are jumped over (keeping the Yoyo direction) rather
// than walked one by one, so a huge delta on a tiny looping tween cannot stall the frame.
constexpr int kMaxLoopWalk = 4096;
constexpr float kEnd = std::numeric_limits<float>::infinity();

glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 ToVec4(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

float EaseOf(const Record& r, float x) {
  if (r.customEase) return r.customEase(x);
  return Evaluate(r.ease, x, r.easeParam1, r.easeParam2);
}

float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace

void TweenManager::Fire(Record& r, TweenCallback& cb) {
  if (!cb || m_Silent > 0) return;
  // Run a moved-out copy: the callback may replace or clear its own slot.
  TweenCallback running = std::move(cb);
  try {
    running();
  } catch (const std::exception& e) {
    Log::Exception(fmt::format("tween callback threw: {}", e.what()));
  } catch (...) {
    Log::Exception("tween callback threw an unknown exception");
  }
  if (!cb) cb = std::move(running);
}

// ---------------------------------------------------------------------------------------------
// Values

bool TweenManager::Startup(Record& r) {
  if (r.initialized) return true;
  r.initialized = true;
  if (r.IsSequence()) {
    Lock(r);
    return true;
  }
  if (r.valueKind == ValueKind::None) return true;
  const glm::vec4 current = r.getter ? r.getter() : glm::vec4(0.0f);
  switch (r.valueKind) {
    case ValueKind::Quat: {
      const glm::quat s = ToQuat(r.hasFrom ? r.from : current);
      glm::quat e = ToQuat(r.end);
      if (r.relative) e = s * e;
      r.start = ToVec4(s);
      r.end = ToVec4(e);
      break;
    }
    case ValueKind::Path:
      r.start = current;
      break;
    case ValueKind::Euler: {
      r.start = r.hasFrom ? r.from : current;
      if (r.relative) {
        r.end = r.start + r.end;
      } else if (r.rotateMode == RotateMode::Fast) {
        for (int i = 0; i < 3; ++i) r.end[i] = r.start[i] + WrapDegrees(r.end[i] - r.start[i]);
      }
      r.start.w = r.end.w = 0.0f;
      break;
    }
    default:
      r.start = r.hasFrom ? r.from : current;
      if (r.relative) r.end = r.start + r.end;
      break;
  }
  return true;
}

// `x` is the forward progress through one loop, in [0, 1].
void TweenManager::ApplyValue(Record& r, float x) {
  switch (r.valueKind) {
    case ValueKind::None:
      return;
    case ValueKind::Quat: {
      const float e = EaseOf(r, x);
      const glm::quat a = ToQuat(r.start);
      const glm::quat b = ToQuat(r.end);
      glm::quat q = e == 0.0f ? a : (e == 1.0f ? b : glm::slerp(a, b, e));
      if (r.loopType == LoopType::Incremental && r.loopIndex > 0) q = r.incQuat * q;
      r.setter(ToVec4(q));
      return;
    }
    case ValueKind::Path: {
      glm::vec3 offset(0.0f);
      const std::size_t n = r.points.size();
      if (x < 1.0f && n > 0) {
        std::size_t i = static_cast<std::size_t>(std::upper_bound(r.segEnds.begin(), r.segEnds.end(), x) -
                                                 r.segEnds.begin());
        if (i >= n) i = n - 1;
        const float s0 = i > 0 ? r.segEnds[i - 1] : 0.0f;
        const float s1 = r.segEnds[i];
        const float local = s1 > s0 ? (x - s0) / (s1 - s0) : 1.0f;
        const float e = EaseOf(r, local);
        const glm::vec3 p0 = i > 0 ? r.points[i - 1] : glm::vec3(0.0f);
        offset = p0 * (1.0f - e) + r.points[i] * e;
        if (r.snapping) offset = glm::round(offset);
      }
      r.setter(glm::vec4(glm::vec3(r.start) + offset, 0.0f));
      return;
    }
    default: {
      const float e = EaseOf(r, x);
      // a*(1-e) + b*e gives exactly a at e = 0 and exactly b at e = 1.
      r.setter(r.start * (1.0f - e) + r.end * e + r.incOffset);
      return;
    }
  }
}

void TweenManager::ApplyAtPosition(Record& r) {
  const float eff = r.backward ? r.duration - r.position : r.position;
  ApplyValue(r, r.duration > 0.0f ? eff / r.duration : 1.0f);
}

// Set-up of the loop the state has just entered.
void TweenManager::BeginLoop(Record& r) {
  r.loopStartPending = false;
  r.backward = r.loopType == LoopType::Yoyo && (r.loopIndex & 1) != 0;
  if (!r.IsSequence()) {
    if (r.loopType == LoopType::Incremental && r.valueKind != ValueKind::Path) {
      const float k = static_cast<float>(r.loopIndex);
      if (r.valueKind == ValueKind::Quat) {
        const glm::quat step = ToQuat(r.end) * glm::inverse(ToQuat(r.start));
        r.incQuat = glm::pow(step, k);
      } else {
        r.incOffset = (r.end - r.start) * k;
      }
    }
    return;
  }
  const bool restartLike = r.loopType != LoopType::Yoyo;
  if (r.loopIndex > 0 && restartLike) {
    for (std::size_t k = r.entries.size(); k-- > 0;) {
      const SeqEntry& e = r.entries[k];
      if (e.callback < 0) Rewind(At(e.record), true);
    }
  }
  r.fresh = r.loopIndex == 0 || restartLike;
  r.stepAt = -1.0f;
  r.stepDone = INT32_MAX;
}

// Back to the start of the first loop; with `applyValues` the targets get their start values
// (later children first, so the earliest one wins on a shared target).
void TweenManager::Rewind(Record& r, bool applyValues) {
  if (r.IsSequence()) {
    for (std::size_t k = r.entries.size(); k-- > 0;) {
      const SeqEntry& e = r.entries[k];
      if (e.callback < 0) Rewind(At(e.record), applyValues);
    }
  }
  r.loopIndex = 0;
  r.position = 0.0f;
  r.complete = false;
  r.backward = false;
  r.stepAt = -1.0f;
  r.stepDone = INT32_MAX;
  r.loopStartPending = true;
  r.fresh = true;
  r.incOffset = glm::vec4(0.0f);
  r.incQuat = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (!r.IsSequence() && applyValues && r.initialized) ApplyValue(r, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Moving through time

bool TweenManager::MoveTo(Record& r, int loop, float pos) {
  if (loop == r.loopIndex && pos == r.position && !r.loopStartPending) return true;
  const std::uint32_t stamp = r.stamp;
  auto alive = [&] { return !r.killed && r.stamp == stamp; };
  const float dur = r.duration;
  const bool forward = loop > r.loopIndex || (loop == r.loopIndex && pos >= r.position);

  if (forward) {
    if (loop - r.loopIndex > kMaxLoopWalk) {
      const int skip = (loop - r.loopIndex - 2) & ~1;
      r.loopIndex += skip;
      r.loopStartPending = true;
    }
    while (r.loopIndex < loop) {
      if (!ApplyInLoop(r, dur)) return false;
      ++r.loopIndex;
      r.position = 0.0f;
      r.loopStartPending = true;
      Fire(r, r.onStepComplete);
      if (!alive()) return false;
    }
    if (!ApplyInLoop(r, pos)) return false;
    Fire(r, r.onUpdate);
    if (!alive()) return false;
    if (r.loopIndex >= r.FinalLoop() && r.position >= dur && !r.complete) {
      r.complete = true;
      Fire(r, r.onStepComplete);
      if (!alive()) return false;
      Fire(r, r.onComplete);
      if (!alive()) return false;
    }
    return true;
  }

  // Backwards: only a nested record whose sequence plays backwards (Yoyo) goes here.
  r.complete = false;
  while (r.loopIndex > loop) {
    if (!ApplyInLoop(r, 0.0f)) return false;
    --r.loopIndex;
    r.position = dur;
    r.loopStartPending = false;
    r.backward = r.loopType == LoopType::Yoyo && (r.loopIndex & 1) != 0;
    if (r.IsSequence()) {
      if (r.loopType != LoopType::Yoyo) {
        // Its children were rewound when this loop ended; bring them back to the loop's end.
        ++m_Silent;
        const bool ok = SeqProcess(r, 0.0f, dur, true);
        --m_Silent;
        if (!ok) return false;
        r.position = dur;
      }
    } else if (r.loopType == LoopType::Incremental) {
      r.loopStartPending = true;  // recompute the increment for this loop
      BeginLoop(r);
    }
  }
  if (!ApplyInLoop(r, pos)) return false;
  Fire(r, r.onUpdate);
  return alive();
}

bool TweenManager::ApplyInLoop(Record& r, float newPos) {
  if (r.loopStartPending) BeginLoop(r);
  if (!r.IsSequence()) {
    r.position = newPos;
    ApplyAtPosition(r);
    return true;
  }
  const float dur = r.duration;
  const float from = r.backward ? dur - r.position : r.position;
  float to = r.backward ? dur - newPos : newPos;
  // A target within rounding of an event is that event (nested timelines add up offsets); the
  // position then rests exactly on it, so the event is not passed a second time next frame.
  if (!r.events.empty() && to > 0.0f && to < dur) {
    const float eps = 1e-5f * std::max(1.0f, dur);
    auto it = std::lower_bound(r.events.begin(), r.events.end(), to - eps);
    if (it != r.events.end() && std::fabs(*it - to) <= eps && *it != to) {
      to = *it;
      newPos = r.backward ? dur - to : to;
    }
  }
  const bool fresh = r.fresh;
  r.fresh = false;
  if (!SeqProcess(r, from, to, fresh)) return false;
  r.position = newPos;
  return true;
}

// Plays the sequence's own timeline (loop-local time) from `from` to `to`, stopping at every
// event in between so that children and callbacks are handled in time order.
bool TweenManager::SeqProcess(Record& s, float from, float to, bool fresh) {
  const std::vector<float>& ev = s.events;
  const float dur = s.duration;
  auto posOf = [&](float local) { return s.backward ? dur - local : local; };

  if (to > from || (to == from && fresh)) {
    float a = from;
    std::size_t i = static_cast<std::size_t>(std::upper_bound(ev.begin(), ev.end(), a) - ev.begin());
    for (;;) {
      const float b = (i < ev.size() && ev[i] < to) ? ev[i++] : to;
      s.position = posOf(b);
      if (!SeqStepForward(s, a, b, fresh)) return false;
      fresh = false;
      a = b;
      if (b >= to) break;
    }
  } else if (to < from) {
    float a = from;
    std::ptrdiff_t i = (std::lower_bound(ev.begin(), ev.end(), a) - ev.begin()) - 1;
    for (;;) {
      const float b =
          (i >= 0 && ev[static_cast<std::size_t>(i)] > to) ? ev[static_cast<std::size_t>(i--)] : to;
      s.position = posOf(b);
      if (!SeqStepBackward(s, a, b)) return false;
      a = b;
      if (b <= to) break;
    }
  }
  return true;
}

// One stretch (a, b] without events strictly inside: earlier-starting children first, so a later
// child wins on a shared target; callbacks in their place in that order.
bool TweenManager::SeqStepForward(Record& s, float a, float b, bool fresh) {
  const std::uint32_t stamp = s.stamp;
  const std::size_t n = s.entries.size();
  // Re-entered from a callback of an interrupted stretch that ended at `a`: the entries after
  // the interrupted one at that instant still need their turn.
  const bool resume = s.stepAt == a;
  const std::int32_t resumeAfter = s.stepDone;
  s.stepAt = b;
  s.stepDone = -1;
  for (std::size_t k = 0; k < n; ++k) {
    const SeqEntry e = s.entries[k];
    if (e.start > b) break;
    s.stepDone = static_cast<std::int32_t>(k);
    if (e.callback >= 0) {
      if (e.start > a || (fresh && e.start >= a) ||
          (resume && e.start == a && static_cast<std::int32_t>(k) > resumeAfter)) {
        Fire(s, s.seqCallbacks[static_cast<std::size_t>(e.callback)]);
        if (s.killed || s.stamp != stamp) return false;
      }
      continue;
    }
    if (e.end < a) continue;
    Record& c = At(e.record);
    ChildGoto(c, b >= e.end ? kEnd : b - e.start, true);
    if (s.killed || s.stamp != stamp) return false;
  }
  s.stepDone = INT32_MAX;
  return true;
}

// Backwards over [b, a): later-starting children first, so the earliest one wins.
bool TweenManager::SeqStepBackward(Record& s, float a, float b) {
  const std::uint32_t stamp = s.stamp;
  for (std::size_t k = s.entries.size(); k-- > 0;) {
    const SeqEntry e = s.entries[k];
    if (e.start > a) continue;
    if (e.callback >= 0) {
      if (e.start >= b && e.start < a) {
        Fire(s, s.seqCallbacks[static_cast<std::size_t>(e.callback)]);
        if (s.killed || s.stamp != stamp) return false;
      }
      continue;
    }
    if (e.end < b) continue;
    Record& c = At(e.record);
    ChildGoto(c, b >= e.end ? kEnd : b - e.start, false);
    if (s.killed || s.stamp != stamp) return false;
  }
  return true;
}

// Puts a nested record at `time` of its own timeline (clamped to [0, all loops]).
bool TweenManager::ChildGoto(Record& c, float time, bool forward) {
  if (c.killed) return false;
  if (!c.initialized) {
    if (!forward) return true;
    Startup(c);
  }
  if (forward && !c.startFired) {
    const std::uint32_t stamp = c.stamp;
    c.startFired = true;
    Fire(c, c.onStart);
    if (c.killed || c.stamp != stamp) return false;
  }
  if (c.duration <= 0.0f) return Instant(c, forward);
  const int loops = c.loops < 1 ? 1 : c.loops;
  const float total = c.duration * static_cast<float>(loops);
  if (time >= total) return MoveTo(c, loops - 1, c.duration);
  if (!(time > 0.0f)) return MoveTo(c, 0, 0.0f);
  int loop = static_cast<int>(time / c.duration);
  if (loop > loops - 1) loop = loops - 1;
  float pos = time - static_cast<float>(loop) * c.duration;
  if (pos < 0.0f) pos = 0.0f;
  if (pos >= c.duration) {
    if (loop < loops - 1) {
      ++loop;
      pos = 0.0f;
    } else {
      pos = c.duration;
    }
  }
  return MoveTo(c, loop, pos);
}

// Zero-length tweens and sequences: forwards they complete at once, backwards they rewind.
bool TweenManager::Instant(Record& r, bool forward) {
  const std::uint32_t stamp = r.stamp;
  auto alive = [&] { return !r.killed && r.stamp == stamp; };
  if (!forward) {
    if (r.IsSequence()) {
      Rewind(r, true);
    } else {
      r.complete = false;
      r.loopIndex = 0;
      r.position = 0.0f;
      if (r.initialized) ApplyValue(r, 0.0f);
    }
    return true;
  }
  if (r.complete) return true;
  if (r.loops < 1) r.loops = 1;
  r.loopIndex = r.loops - 1;
  r.position = 0.0f;
  r.loopStartPending = false;
  r.backward = r.loopType == LoopType::Yoyo && (r.loopIndex & 1) != 0;
  if (r.IsSequence()) {
    r.fresh = false;
    if (!SeqProcess(r, 0.0f, 0.0f, true)) return false;
  } else {
    ApplyValue(r, r.backward ? 0.0f : 1.0f);
  }
  Fire(r, r.onUpdate);
  if (!alive()) return false;
  r.complete = true;
  Fire(r, r.onStepComplete);
  if (!alive()) return false;
  Fire(r, r.onComplete);
  return alive();
}

// One frame of a root tween or sequence (fast path for plain tweeners is in OnFrame).
void TweenManager::UpdateRoot(Record& r, float dt) {
  const std::uint32_t stamp = r.stamp;
  auto alive = [&] { return !r.killed && r.stamp == stamp; };
  dt *= r.timeScale;
  if (!(dt > 0.0f)) return;
  if (!r.delayDone) {
    r.delayElapsed += dt;
    if (r.delayElapsed < r.delay) return;
    dt = r.delayElapsed - r.delay;
    r.delayElapsed = r.delay;
    r.delayDone = true;
  }
  Startup(r);
  if (!r.startFired) {
    r.startFired = true;
    Fire(r, r.onStart);
    if (!alive()) return;
  }
  if (r.duration <= 0.0f) {
    Instant(r, true);
  } else {
    const float dur = r.duration;
    const float np = r.position + dt;
    int loop = r.loopIndex;
    float pos = np;
    if (np >= dur) {
      const double steps = std::floor(static_cast<double>(np) / dur);
      const double target = static_cast<double>(loop) + steps;
      if (target > static_cast<double>(r.FinalLoop())) {
        loop = r.FinalLoop();
        pos = dur;
      } else {
        loop = static_cast<int>(target);
        pos = static_cast<float>(static_cast<double>(np) - steps * dur);
        if (pos < 0.0f) pos = 0.0f;
        if (pos >= dur) {
          if (loop < r.FinalLoop()) {
            ++loop;
            pos = 0.0f;
          } else {
            pos = dur;
          }
        }
      }
    }
    MoveTo(r, loop, pos);
  }
  if (alive() && r.complete) KillNow(r, true);
}

}  // namespace engine
