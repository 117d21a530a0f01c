/*
 * Keeps tween and sequence records in a pool, advances the root ones once per frame, and builds,
 * locks, completes, restarts and kills them. The active list names records by index and
 * generation, and entries that went stale or became nested are skipped until a compaction drops
 * them. Killing only marks a record; its slot is freed later, when no loop or callback is in
 * progress, which the busy counter tracks. Sequences own their children, so marking, freeing and
 * stamping walk down the tree, and children are not advanced as roots.
 */
#include "platform/tween/tween_manager.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <glm/geometric.hpp>

#include "platform/log/log.hpp"
#include "platform/tween/tween_record.hpp"

namespace engine {

using detail::kNoRecord;
using detail::Record;
using detail::RecordKind;
using detail::SeqEntry;
using detail::ValueKind;

namespace {

constexpr std::uint32_t kChunkShift = 6;
// Must stay a power of two, as At takes an index apart with a shift and a mask.
constexpr std::uint32_t kChunkSize = 1u << kChunkShift;
// What a sequence record holds without growing (children; twice as many event times).
constexpr std::size_t kSequenceRoom = 16;
// A fixed start value makes shakes repeat from run to run unless Seed is called.
constexpr std::uint64_t kDefaultSeed = 0x5EEDu;

// Not owning: the pointer is cleared by the destructor of the manager it names.
TweenManager* s_Current = nullptr;

enum Op { kOpKill, kOpComplete, kOpPause, kOpPlay };

// Call it only from inside a catch block: the bare throw rethrows the exception being handled, and
// without one it would end the program. It only logs; the kill its message speaks of is done by
// the caller.
void LogThrown(const char* where) {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(fmt::format("tween {} threw: {}; the tween is killed", where, e.what()));
  } catch (...) {
    Log::Exception(fmt::format("tween {} threw an unknown exception; the tween is killed", where));
  }
}

// The state advances by an odd constant, so it passes through all 2^64 values before repeating,
// and a seed of 0 works like any other.
std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
  const float len = glm::length(v);
  // Testing for zero length also keeps the division below from dividing by zero.
  if (len <= maxLength || len <= 0.0f) return v;
  return v * (maxLength / len);
}

// Cumulative, normalised segment ends: weights (i + 1) when `growing`, else equal.
void SegmentEnds(std::vector<float>& ends, int count, bool growing) {
  // The count must be at least 1, since back() is used below; both callers ask for at least 2.
  ends.resize(static_cast<std::size_t>(count));
  float sum = 0.0f;
  for (int i = 0; i < count; ++i) sum += growing ? static_cast<float>(i + 1) : 1.0f;
  float acc = 0.0f;
  for (int i = 0; i < count; ++i) {
    // For 4 growing segments the weights 1, 2, 3, 4 sum to 10 and the ends are 0.1, 0.3, 0.6 and
    // 1; equal segments end at 0.25, 0.5, 0.75 and 1.
    acc += (growing ? static_cast<float>(i + 1) : 1.0f) / sum;
    ends[static_cast<std::size_t>(i)] = acc;
  }
  // Rounding can leave the running sum slightly off, so the last end is set exactly.
  ends.back() = 1.0f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Current manager

TweenManager::TweenManager() : m_Rng(kDefaultSeed) {
  // The first manager built becomes the current one; a later one built beside it has to be chosen
  // with SetCurrent.
  if (!s_Current) s_Current = this;
}

TweenManager::~TweenManager() {
  if (s_Current == this) s_Current = nullptr;
}

TweenManager* TweenManager::CurrentOrNull() { return s_Current; }

void TweenManager::SetCurrent(TweenManager* manager) { s_Current = manager; }

TweenManager& TweenManager::Current() {
  if (s_Current) return *s_Current;
  // The initialiser of a static runs once, so the error is logged once and later calls get the
  // same spare.
  static TweenManager* spare = [] {
    Log::Error("TweenManager::Current: no tween manager exists; tweens made now will never play");
    auto* m = new TweenManager();  // kept for the whole run on purpose
    // The constructor has just registered the spare as current. Undoing that keeps CurrentOrNull
    // returning null and lets the next real manager take the place.
    if (s_Current == m) s_Current = nullptr;
    return m;
  }();
  return *spare;
}

// ---------------------------------------------------------------------------------------------
// Pool

Record& TweenManager::At(std::uint32_t index) const {
  // Index 130 is slot 2 of chunk 2. There is no range check. References stay valid while the pool
  // grows, because growing adds a chunk and never moves existing records.
  return m_Chunks[index >> kChunkShift][index & (kChunkSize - 1)];
}

Record* TweenManager::Find(std::uint32_t index, std::uint32_t generation) const {
  if (index >= m_RecordCount) return nullptr;
  Record& r = At(index);
  // Killed records are hidden at once, although their slot is still in use until the next
  // compaction. The generation test rejects handles to an earlier user of the slot.
  return (r.inUse && !r.killed && r.generation == generation) ? &r : nullptr;
}

void TweenManager::GrowPool() {
  m_Chunks.push_back(std::make_unique<Record[]>(kChunkSize));
  const std::uint32_t base = m_RecordCount;
  m_RecordCount += kChunkSize;
  // Both lists get room for the whole pool, so handing a record back later does not allocate.
  m_Free.reserve(m_RecordCount);
  m_FreeSequences.reserve(m_RecordCount);
  // Pushed in reverse, so that taking from the back hands out the lowest index first.
  for (std::uint32_t i = kChunkSize; i-- > 0;) m_Free.push_back(base + i);
}

void TweenManager::MakeSequenceRoom(Record& r) {
  // Room for the game's usual sequences: a record that has served as one serves any of them
  // without growing, and goes back to the sequences' own free list.
  r.entries.reserve(kSequenceRoom);
  r.events.reserve(2 * kSequenceRoom);
  r.seqCallbacks.reserve(kSequenceRoom / 2);
}

// Moves plain records over to the sequence list, growing the pool if needed, so that sequences
// made later find their arrays already sized.
void TweenManager::ReserveSequences(std::size_t count) {
  while (m_FreeSequences.size() < count) {
    if (m_Free.empty()) GrowPool();
    const std::uint32_t index = m_Free.back();
    m_Free.pop_back();
    MakeSequenceRoom(At(index));
    m_FreeSequences.push_back(index);
  }
}

std::uint32_t TweenManager::Allocate(RecordKind kind) {
  // Reclaiming killed records is tried before growing, but only when no loop is walking the active
  // list, since compaction moves its entries.
  if (m_Free.empty() && m_FreeSequences.empty() && m_NeedsCompact && m_Busy == 0) Compact();
  if (m_Free.empty() && m_FreeSequences.empty()) GrowPool();
  // Each kind takes its own records first; either takes the other's before the pool grows.
  const bool sequence = kind == RecordKind::Sequence;
  // A sequence takes a plain record only when no sequence record is free, and a tweener the
  // reverse. At least one list has an entry by now.
  std::vector<std::uint32_t>& from =
      (sequence ? !m_FreeSequences.empty() : m_Free.empty()) ? m_FreeSequences : m_Free;
  const std::uint32_t index = from.back();
  from.pop_back();
  Record& r = At(index);
  r.inUse = true;
  r.kind = kind;
  r.ease = m_DefaultEase;
  r.easeParam1 = DefaultEaseParameter(m_DefaultEase);
  if (sequence) MakeSequenceRoom(r);
  // Every record starts out as a root; InsertChild later has it dropped from this list.
  m_Active.push_back({index, r.generation});
  return index;
}

void TweenManager::Free(std::uint32_t index) {
  Record& r = At(index);
  // Stops a record from entering the free lists twice.
  if (!r.inUse) return;
  // Compact passes over nested records, so children are given back here, along with their
  // sequence.
  for (const SeqEntry& e : r.entries)
    if (e.callback < 0 && e.record != kNoRecord) Free(e.record);
  // Keep the arrays' capacity for the next user of this record.
  auto points = std::move(r.points);
  auto segEnds = std::move(r.segEnds);
  auto entries = std::move(r.entries);
  auto callbacks = std::move(r.seqCallbacks);
  auto events = std::move(r.events);
  points.clear();
  segEnds.clear();
  entries.clear();
  callbacks.clear();
  events.clear();
  // The new generation makes every old handle and active entry for this slot stale. On wrap-around
  // 0 is skipped, because empty handles carry generation 0.
  const std::uint32_t generation = r.generation + 1;
  // Resets every other field, dropping callbacks and the link, so Allocate only has to set what
  // differs from the defaults.
  r = Record{};
  r.generation = generation == 0 ? 1 : generation;
  r.points = std::move(points);
  r.segEnds = std::move(segEnds);
  r.entries = std::move(entries);
  r.seqCallbacks = std::move(callbacks);
  r.events = std::move(events);
  (r.entries.capacity() > 0 ? m_FreeSequences : m_Free).push_back(index);
}

// Must not run while m_Busy is above 0: OnFrame and ForEachRoot walk the list by position, and
// callers further up the stack may still hold references to records freed here.
void TweenManager::Compact() {
  std::size_t w = 0;
  for (std::size_t i = 0; i < m_Active.size(); ++i) {
    const ActiveEntry e = m_Active[i];
    Record& r = At(e.index);
    // Dropped without freeing: either the slot has already been given back, or the record now
    // belongs to a sequence.
    if (!r.inUse || r.generation != e.generation || r.nested) continue;
    if (r.killed) {
      Free(e.index);
      continue;
    }
    // Packs in place. The write position never passes the read position, and the survivors keep
    // their order.
    m_Active[w++] = e;
  }
  m_Active.resize(w);
  m_NeedsCompact = false;
}

void TweenManager::MaybeCompact() {
  if (m_Busy == 0 && m_NeedsCompact) Compact();
}

// Follows parent links to the outermost sequence; a record that is not nested is its own root.
Record& TweenManager::Root(Record& r) const {
  Record* p = &r;
  while (p->parent != kNoRecord) p = &At(p->parent);
  return *p;
}

Tween TweenManager::HandleOf(std::uint32_t index) { return Tween(this, index, At(index).generation); }

// ---------------------------------------------------------------------------------------------
// Frame

void TweenManager::OnFrame(float deltaTime, float unscaledDeltaTime) {
  // A counter rather than a flag, because callbacks may kill or restart tweens and so enter
  // further busy sections.
  ++m_Busy;
  // Tweens created by callbacks during this loop are appended and wait for the next frame.
  const std::size_t n = m_Active.size();
  constexpr std::size_t kAhead = 4;
  for (std::size_t i = 0; i < n; ++i) {
    // The records are far apart in memory: ask for the hot part of one a few steps ahead.
    if (i + kAhead < n) {
      const char* ahead = reinterpret_cast<const char*>(&At(m_Active[i + kAhead].index));
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
      __builtin_prefetch(ahead + 128);
    }
    // Copied, not referenced: a callback that creates a tween can reallocate the list.
    const ActiveEntry e = m_Active[i];
    Record& r = At(e.index);
    if (r.generation != e.generation || r.killed || r.nested) continue;
    // Tested before the pause check, so paused tweens with a dead link are removed as well.
    if (r.hasLink && !r.link.Get()) {
      KillNow(r, false);
      continue;
    }
    const float dt = r.unscaled ? unscaledDeltaTime : deltaTime;
    // Written so that NaN is skipped too. When the scaled delta is 0, scaled tweens do nothing
    // this frame while unscaled ones go on.
    if (r.paused || !(dt > 0.0f)) continue;
    try {
      // Fast path: a plain tweener in the middle of a loop.
      if (r.kind == RecordKind::Tweener && r.startFired && r.delayDone && !r.loopStartPending) {
        const float np = r.position + dt * r.timeScale;
        // A step that would reach the end leaves the position untouched and falls through to
        // UpdateRoot, which then gets the whole delta.
        if (np < r.duration) {
          r.position = np;
          if (r.valueKind != ValueKind::None && r.valueKind != ValueKind::Quat &&
              r.valueKind != ValueKind::Path && !r.customEased) {
            // What ApplyAtPosition does for a plain value, without the calls.
            const float eff = r.backward ? r.duration - r.position : r.position;
            // Playing backwards mirrors time: with duration 2 and position 0.5 the ease sees 1.5 /
            // 2 = 0.75.
            const float x = r.duration > 0.0f ? eff / r.duration : 1.0f;
            const float e = EvaluateInline(r.ease, x, r.easeParam1, r.easeParam2);
            // From 10 to 20 with an eased 0.25 this sets 10 * 0.75 + 20 * 0.25 = 12.5, plus the
            // offset.
            r.setter(r.start * (1.0f - e) + r.end * e + r.incOffset);
          } else {
            ApplyAtPosition(r);
          }
          if (r.onUpdate) Fire(r, r.onUpdate);
          continue;
        }
      }
      UpdateRoot(r, dt);
    } catch (...) {
      // A throwing setter or callback costs only its own tween, which is killed without OnKill;
      // the loop goes on with the next one.
      LogThrown("update");
      KillNow(r, false);
    }
  }
  --m_Busy;
  // Records killed during the loop are freed here, unless an outer busy section is still open.
  MaybeCompact();
}

// ---------------------------------------------------------------------------------------------
// Creation

Tween TweenManager::CreateTweener(ValueKind kind, detail::Getter4 getter, detail::Setter4 setter,
                                  const glm::vec4& end, float duration) {
  const std::uint32_t index = Allocate(RecordKind::Tweener);
  Record& r = At(index);
  // Because of this, every tweener of another kind has a setter, and code such as the fast path in
  // OnFrame calls it untested.
  if (kind != ValueKind::None && !setter) {
    Log::Warning("tween created without a setter; it only keeps time");
    kind = ValueKind::None;
  }
  r.valueKind = kind;
  r.getter = std::move(getter);
  r.setter = std::move(setter);
  r.end = end;
  // Negative, infinite and NaN durations become 0, which makes an instant tween.
  r.duration = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
  return HandleOf(index);
}

Tween TweenManager::CreateEuler(detail::Getter4 getter, detail::Setter4 setter, const glm::vec3& endAngles,
                                float duration, RotateMode mode) {
  Tween t = CreateTweener(ValueKind::Euler, std::move(getter), std::move(setter), glm::vec4(endAngles, 0.0f),
                          duration);
  At(t.m_Index).rotateMode = mode;
  return t;
}

// Lays out swings that alternate around zero and shrink. For a punch of length 1, 10 points and
// elasticity 0.5, the first three have signed lengths 1, -0.45 and 0.8, and the last is zero.
Tween TweenManager::CreatePunch(detail::Getter4 getter, detail::Setter4 setter, const glm::vec3& punch,
                                float duration, int vibrato, float elasticity) {
  Tween t = CreateTweener(ValueKind::Path, std::move(getter), std::move(setter), glm::vec4(0.0f), duration);
  Record& r = At(t.m_Index);
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  float strength = glm::length(punch);
  // Vibrato counts points per second. The minimum of 2 leaves room for one swing and the closing
  // zero.
  const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * r.duration));
  const float decay = strength / static_cast<float>(count);
  // Growing weights make each swing last longer than the one before.
  SegmentEnds(r.segEnds, count, true);
  r.points.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    glm::vec3 p(0.0f);
    if (i < count - 1) {
      if (i == 0) {
        p = punch;
      } else if (i % 2 != 0) {
        p = -ClampMagnitude(punch, strength * elasticity);
      } else {
        p = ClampMagnitude(punch, strength);
      }
    }
    r.points[static_cast<std::size_t>(i)] = p;
    strength -= decay;
  }
  return t;
}

// Precomputes all random directions now, so a restart does not draw new ones here. The last point
// stays zero, as in a punch.
Tween TweenManager::CreateShake(detail::Getter4 getter, detail::Setter4 setter, float duration,
                                const glm::vec3& strengthIn, bool perAxis, int vibrato, float randomness,
                                bool snapping, bool fadeOut) {
  Tween t = CreateTweener(ValueKind::Path, std::move(getter), std::move(setter), glm::vec4(0.0f), duration);
  Record& r = At(t.m_Index);
  r.snapping = snapping;
  const glm::vec3 strength = glm::abs(strengthIn);
  const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * r.duration));
  // Segments grow longer only when the shake fades; otherwise they all take the same time.
  SegmentEnds(r.segEnds, count, fadeOut);
  r.points.resize(static_cast<std::size_t>(count));
  constexpr float kDeg = 3.14159265358979323846f / 180.0f;
  float angle = RandomRange(0.0f, 360.0f);
  for (int i = 0; i < count; ++i) {
    glm::vec3 p(0.0f);
    if (i < count - 1) {
      // Roughly opposite to the previous direction, turned by up to `randomness` in the plane and
      // about the up axis.
      if (i > 0) angle = angle - 180.0f + RandomRange(-randomness, randomness);
      const float yaw = RandomRange(-randomness, randomness) * kDeg;
      const float cx = std::cos(angle * kDeg);
      const float cy = std::sin(angle * kDeg);
      // This is a unit vector: the in-plane direction (cx, cy) turned about the y axis by yaw.
      const glm::vec3 dir(cx * std::cos(yaw), cy, -cx * std::sin(yaw));
      // With 10 points, point 5 has a fade of 0.5.
      const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
      // A uniform shake reads only the x component as its strength.
      if (!perAxis) {
        p = dir * (strength.x * fade);
      } else {
        // Scale so the axis closest to its bound touches it; every axis stays within its own.
        float m = 0.0f;
        for (int a = 0; a < 3; ++a)
          if (strength[a] > 0.0f) m = std::max(m, std::fabs(dir[a]));
        // With strength (2, 1, 0) and direction (0.8, 0.6, 0), m is 0.8 and the point is (2, 0.75,
        // 0) before fading. If the direction has almost no part on the enabled axes, the point
        // stays zero instead of being divided by a tiny m.
        if (m > 1e-6f) p = dir * strength * (fade / m);
      }
    }
    r.points[static_cast<std::size_t>(i)] = p;
  }
  return t;
}

// The delay is stored as the tween's duration, not as its delay, so Duration reports it and Delay
// does not. The callback takes the OnStepComplete slot, so setting OnStepComplete on the returned
// handle replaces it.
Tween TweenManager::DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
  Tween t = CreateTweener(ValueKind::None, {}, {}, glm::vec4(0.0f), delay);
  Record& r = At(t.m_Index);
  r.onStepComplete = std::move(callback);
  r.unscaled = ignoreTimeScale;
  r.ease = Ease::Linear;
  return t;
}

Sequence TweenManager::NewSequence() {
  const std::uint32_t index = Allocate(RecordKind::Sequence);
  return Sequence(this, index, At(index).generation);
}

float TweenManager::RandomRange(float min, float max) {
  // A float holds 24 significant bits, so these convert exactly and u stays below 1. Half of the
  // range, u = 0.5, turns 0 to 360 into 180.
  const std::uint64_t bits = SplitMix(m_Rng) >> 40;  // 24 bits
  const float u = static_cast<float>(bits) / static_cast<float>(1u << 24);
  return min + (max - min) * u;
}

void TweenManager::Seed(std::uint32_t seed) { m_Rng = seed; }

// ---------------------------------------------------------------------------------------------
// Sequence building

bool TweenManager::CanNest(Record& s, std::uint32_t seqIndex, const Tween& child, const char* op) {
  if (!s.Alive() || !s.IsSequence()) return false;
  if (s.locked || s.initialized || s.nested) {
    Log::Warningf("Sequence.{}: the sequence has already started or is nested; ignored", op);
    return false;
  }
  // Also catches an empty handle, whose manager is null.
  if (child.m_Mgr != this) {
    Log::Warningf("Sequence.{}: the tween is not active (or belongs to another manager); ignored", op);
    return false;
  }
  Record* c = Find(child.m_Index, child.m_Gen);
  if (!c) {
    Log::Warningf("Sequence.{}: the tween is not active; ignored", op);
    return false;
  }
  if (c->nested) {
    Log::Warningf("Sequence.{}: the tween is already in a sequence; ignored", op);
    return false;
  }
  // A tween that has begun has used up part of its own time and cannot be placed on a timeline
  // from zero.
  if (c->initialized || c->startFired) {
    Log::Warningf("Sequence.{}: the tween has already started; ignored", op);
    return false;
  }
  if (child.m_Index == seqIndex) {
    Log::Warningf("Sequence.{}: a sequence cannot contain itself; ignored", op);
    return false;
  }
  for (std::uint32_t p = s.parent; p != kNoRecord; p = At(p).parent) {
    if (p == child.m_Index) {
      Log::Warningf("Sequence.{}: the tween contains this sequence; ignored", op);
      return false;
    }
  }
  return true;
}

// One shift for all entries keeps them sorted, and moving lastInsert with them keeps a following
// Join lined up with the same tween.
void TweenManager::ShiftEntries(Record& s, float by) {
  for (SeqEntry& e : s.entries) {
    e.start += by;
    e.end += by;
  }
  s.duration += by;
  s.lastInsert += by;
}

namespace {
// Keeps entries sorted by start. On equal starts a prepended entry goes in front of the others and
// any other entry goes behind, so entries added for the same time stay in the order they were
// added.
void InsertEntry(std::vector<SeqEntry>& entries, const SeqEntry& e, bool first) {
  auto less = [](const SeqEntry& a, const SeqEntry& b) { return a.start < b.start; };
  auto it = first ? std::lower_bound(entries.begin(), entries.end(), e, less)
                  : std::upper_bound(entries.begin(), entries.end(), e, less);
  entries.insert(it, e);
}
}  // namespace

void TweenManager::InsertChild(std::uint32_t seqIndex, const Tween& child, float atTime, bool prepend) {
  Record& s = At(seqIndex);
  if (!CanNest(s, seqIndex, child, prepend ? "Prepend" : "Insert")) return;
  Record& c = At(child.m_Index);
  if (c.loops < 0) {
    Log::Warning("Sequence: a nested tween cannot loop forever; it plays once");
    // An endless child would have no end to store in its entry; both copies are changed so that
    // they agree.
    c.loops = c.loopsSetting = 1;
  }
  // A child with delay 0.5, duration 1 and 2 loops inserted at 3 occupies 3.5 to 5.5; the sequence
  // then lasts at least 5.5 and lastInsert is 3.
  const float length = c.duration * static_cast<float>(c.loops);
  if (prepend) {
    // Makes room for the child's delay as well as its loops, 2.5 seconds for that same child.
    ShiftEntries(s, c.delay + length);
    atTime = 0.0f;
  }
  atTime = std::isfinite(atTime) ? std::max(0.0f, atTime) : 0.0f;
  const float start = atTime + c.delay;
  // The delay now lives in the entry's start; left in the child it would be counted twice.
  c.delay = 0.0f;
  c.delayElapsed = 0.0f;
  c.delayDone = true;
  c.nested = true;
  c.parent = seqIndex;
  // Once nested, the child refuses Play, so a pause set earlier could not be lifted through its
  // handle.
  c.paused = false;
  InsertEntry(s.entries, SeqEntry{start, start + length, child.m_Index, -1}, prepend);
  // A child placed inside the existing timeline must not shorten it.
  s.duration = std::max(s.duration, start + length);
  s.lastInsert = atTime;
  m_NeedsCompact = true;  // drop the child from the root list
}

void TweenManager::InsertCallback(std::uint32_t seqIndex, float atTime, TweenCallback cb, bool prepend) {
  Record& s = At(seqIndex);
  if (!s.Alive() || !s.IsSequence()) return;
  if (s.locked || s.initialized || s.nested) {
    Log::Warning("Sequence: callbacks cannot be added once the sequence has started or is nested; ignored");
    return;
  }
  if (!cb) return;
  atTime = std::isfinite(atTime) ? std::max(0.0f, atTime) : 0.0f;
  // Entries refer to callbacks by position, which stays valid because the list is only appended to
  // while building. An entry with a callback index of 0 or more is a callback; children carry -1.
  const auto index = static_cast<std::int32_t>(s.seqCallbacks.size());
  s.seqCallbacks.push_back(std::move(cb));
  InsertEntry(s.entries, SeqEntry{atTime, atTime, kNoRecord, index}, prepend);
  s.duration = std::max(s.duration, atTime);
}

// Freezes the timeline and lists, once, every loop-local time at which something happens
// (children starting or ending, nested loops ending, nested callbacks) so that updates can stop
// at each in order.
void TweenManager::Lock(Record& s) {
  // A sequence that is already locked keeps its list of events.
  if (s.locked) return;
  s.locked = true;
  s.initialized = true;
  s.events.clear();
  for (const SeqEntry& e : s.entries) {
    s.events.push_back(e.start);
    if (e.callback >= 0) continue;
    s.events.push_back(e.end);
    Record& c = At(e.record);
    const int loops = c.loops < 1 ? 1 : c.loops;
    if (c.IsSequence()) {
      // The child must be locked first, since its own event list is copied below, once per loop.
      Lock(c);
      for (int k = 0; k < loops; ++k) {
        const float base = e.start + static_cast<float>(k) * c.duration;
        // Odd loops of a Yoyo child run backwards. With a child of duration 2 starting at 3, its
        // event at 0.5 falls at 3.5 in the first loop and at 5 + 1.5 = 6.5 in the second.
        const bool back = c.loopType == LoopType::Yoyo && (k & 1) != 0;
        s.events.push_back(base);
        for (float t : c.events) s.events.push_back(base + (back ? c.duration - t : t));
      }
    } else if (c.duration > 0.0f) {
      // Only the joins between loops are added; the start and end are already in the list.
      for (int k = 1; k < loops; ++k) s.events.push_back(e.start + static_cast<float>(k) * c.duration);
    }
  }
  std::sort(s.events.begin(), s.events.end());
  s.events.erase(std::unique(s.events.begin(), s.events.end()), s.events.end());
  // Only the inside of the loop: its two ends are where every update starts or stops anyway.
  const float eps = 1e-5f * std::max(1.0f, s.duration);
  // For a duration of 3 the margin is 0.00003: events at 0 and 3 are dropped, one at 1 stays.
  s.events.erase(std::remove_if(s.events.begin(), s.events.end(),
                                [&](float t) { return !(t > eps && t < s.duration - eps); }),
                 s.events.end());
}

// ---------------------------------------------------------------------------------------------
// Kill, complete, restart

void TweenManager::MarkKilled(Record& r) {
  r.killed = true;
  for (const SeqEntry& e : r.entries)
    if (e.callback < 0) MarkKilled(At(e.record));
}

// Runs the sequence's own OnKill first, then those of its children in timeline order.
void TweenManager::FireKill(Record& r) {
  Fire(r, r.onKill);
  for (const SeqEntry& e : r.entries)
    if (e.callback < 0) FireKill(At(e.record));
}

void TweenManager::KillNow(Record& r, bool runCallbacks) {
  if (r.killed) return;
  // The whole tree is marked before any OnKill runs, so a callback that uses a handle to any part
  // of it finds that part dead, and a second kill returns at the test above.
  MarkKilled(r);
  m_NeedsCompact = true;
  if (runCallbacks) FireKill(r);
}

bool TweenManager::LinkDead(const Record& r) const { return r.hasLink && !r.link.Get(); }

// A run remembers the stamp it began with; raising it throughout the tree tells runs still on the
// stack that they have been overtaken.
void TweenManager::BumpStamp(Record& r) {
  ++r.stamp;
  for (const SeqEntry& e : r.entries)
    if (e.callback < 0) BumpStamp(At(e.record));
}

void TweenManager::KillRecord(Record& r, bool complete) {
  if (!r.Alive()) return;
  if (r.nested) {
    Log::Warning("Tween.Kill/Complete: a tween inside a sequence is killed with its sequence; ignored");
    return;
  }
  ++m_Busy;
  try {
    // A dead link wins over a request to complete: the tween goes without callbacks and without a
    // last value being set.
    if (LinkDead(r)) {
      KillNow(r, false);
    } else if (complete) {
      CompleteRecord(r);
    } else {
      KillNow(r, true);
    }
  } catch (...) {
    LogThrown("complete");
    KillNow(r, false);
  }
  // Nothing is freed here, so the record stays readable for callers; a later frame or allocation
  // reclaims it.
  --m_Busy;
}

void TweenManager::CompleteRecord(Record& r) {
  BumpStamp(r);  // an update of this tween further up the stack stops where it is
  const std::uint32_t stamp = r.stamp;
  // Any callback may kill or restart this very tween; the first sets killed and the second raises
  // the stamp, and either way this run must stop.
  auto alive = [&] { return !r.killed && r.stamp == stamp; };
  r.delayDone = true;
  r.delayElapsed = r.delay;
  // Runs before OnStart, and a delay still being waited for is skipped by the two lines above.
  Startup(r);
  if (!r.startFired) {
    r.startFired = true;
    Fire(r, r.onStart);
    if (!alive()) return;
  }
  // During loop index 4 the count becomes 5, which gives the tween a last loop to move to.
  if (r.loops < 0) r.loops = r.loopIndex + 1;  // infinite: the current loop is the last
  if (r.duration <= 0.0f) {
    Instant(r, true);
  } else {
    MoveTo(r, r.FinalLoop(), r.duration);
  }
  // Skipped when a callback restarted the tween on the way, so the new run is not killed.
  if (alive() && r.complete) KillNow(r, true);
}

void TweenManager::RestartRecord(Record& r, bool includeDelay) {
  if (!r.Alive()) return;
  if (r.nested) {
    Log::Warning("Tween.Restart: a tween inside a sequence restarts with its sequence; ignored");
    return;
  }
  ++m_Busy;
  BumpStamp(r);
  try {
    // Undoes the finite count that completing an endless tween may have written.
    r.loops = r.loopsSetting;
    Rewind(r, true);
    // OnStart runs again for the sequence and everything in it.
    struct Reset {
      TweenManager& m;
      // A function object so that it can call itself for sequences inside sequences.
      void operator()(Record& x) const {
        x.startFired = false;
        for (const SeqEntry& e : x.entries)
          if (e.callback < 0) (*this)(m.At(e.record));
      }
    };
    Reset{*this}(r);
    r.delayElapsed = 0.0f;
    // The delay counts as waited when the caller leaves it out or when there is none.
    r.delayDone = !includeDelay || r.delay <= 0.0f;
    r.paused = false;
  } catch (...) {
    LogThrown("restart");
    KillNow(r, false);
  }
  --m_Busy;
}

// ---------------------------------------------------------------------------------------------
// Manager-wide operations

template <class Pred>
int TweenManager::ForEachRoot(Pred&& pred, bool complete, int op) {
  int count = 0;
  ++m_Busy;
  // Taken once, so tweens created by callbacks during the pass are not visited; KillAll leaves
  // them running.
  const std::size_t n = m_Active.size();
  constexpr std::size_t kAhead = 4;
  for (std::size_t i = 0; i < n; ++i) {
    // The records are far apart in memory: ask for the hot part of one a few steps ahead.
    if (i + kAhead < n) {
      const char* ahead = reinterpret_cast<const char*>(&At(m_Active[i + kAhead].index));
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
      __builtin_prefetch(ahead + 128);
    }
    const ActiveEntry e = m_Active[i];
    Record& r = At(e.index);
    if (!r.inUse || r.generation != e.generation || r.killed || r.nested) continue;
    if (!pred(r)) continue;
    // Counts every root that matches, including one that was already in the requested state.
    ++count;
    switch (op) {
      case kOpKill:
        KillRecord(r, complete);
        break;
      case kOpComplete:
        KillRecord(r, true);
        break;
      case kOpPause:
        r.paused = true;
        break;
      case kOpPlay:
        r.paused = false;
        break;
      default:
        break;
    }
  }
  --m_Busy;
  return count;
}

int TweenManager::Kill(const void* target, bool complete) {
  // Null is refused because it would match every tween whose target is null.
  if (!target) return 0;
  return ForEachRoot([target](const Record& r) { return r.target == target; }, complete, kOpKill);
}

int TweenManager::Complete(const void* target) {
  if (!target) return 0;
  return ForEachRoot([target](const Record& r) { return r.target == target; }, true, kOpComplete);
}

// Ids need not be unique; every root with this id is killed.
int TweenManager::KillById(int id, bool complete) {
  return ForEachRoot([id](const Record& r) { return r.id == id; }, complete, kOpKill);
}

int TweenManager::KillAll(bool complete) {
  return ForEachRoot([](const Record&) { return true; }, complete, kOpKill);
}

int TweenManager::Pause(const void* target) {
  if (!target) return 0;
  return ForEachRoot([target](const Record& r) { return r.target == target; }, false, kOpPause);
}

int TweenManager::Play(const void* target) {
  if (!target) return 0;
  return ForEachRoot([target](const Record& r) { return r.target == target; }, false, kOpPlay);
}

// Paused tweens count. A nested tween does not, even if its own target matches; its sequence must
// have the target. A tween with a dead link is left out even before a frame has killed it.
bool TweenManager::IsTweening(const void* target) const {
  if (!target) return false;
  for (const ActiveEntry& e : m_Active) {
    const Record& r = At(e.index);
    if (r.inUse && r.generation == e.generation && !r.killed && !r.nested && !r.complete &&
        r.target == target && !LinkDead(r))
      return true;
  }
  return false;
}

// The list can still hold killed, nested and stale entries until the next compaction, so its size
// is not the answer.
int TweenManager::ActiveCount() const {
  int count = 0;
  for (const ActiveEntry& e : m_Active) {
    const Record& r = At(e.index);
    if (r.inUse && r.generation == e.generation && !r.killed && !r.nested) ++count;
  }
  return count;
}

}  // namespace engine
