/*
 * Runs coroutines across frames. Each co_await leaves a note in the promise of what the routine
 * waits for; Step tests that note once a frame and resumes the body when it is met. Start takes
 * the handle out of the Routine, so from then on the entry owns the frame and its chain of nested
 * children, and DestroyChain frees them. Stopping only marks an entry, and OnFrame does the
 * freeing. The free functions at the end go to the scheduler that is current, and do nothing
 * without one.
 */
#include "platform/routine/routine_scheduler.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/log/log.hpp"

namespace engine {
namespace {
RoutineScheduler* g_Current = nullptr;
}

namespace {
// Coroutine frames by size class of 64 bytes up to 2 KiB; bigger ones go to the heap. The
// address sanitizer sees every frame come and go.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
// The link lies in the first bytes of the freed frame itself, so the list needs no memory of its
// own.
struct FreeFrame {
  FreeFrame* next;
};
// One set of lists per thread, so no lock is needed; a frame joins the list of the thread that
// frees it.
thread_local FreeFrame* t_FreeFrames[kFrameClasses] = {};
// Rounds up to a class index: 1 to 64 bytes give 0, 65 gives 1, and 2048 gives 31, the last pooled
// class.
std::size_t FrameClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain - 1; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = FrameClass(size);
  if (!kPoolFrames || c >= kFrameClasses) return ::operator new(size);
  if (FreeFrame* f = t_FreeFrames[c]) {
    t_FreeFrames[c] = f->next;
    return f;
  }
  // The block gets the full size of its class, since a larger frame of that class may reuse it
  // later: 100 bytes are class 1 and take 128.
  return ::operator new((c + 1) * kFrameGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = FrameClass(size);
  if (!kPoolFrames || c >= kFrameClasses) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = t_FreeFrames[c];
  t_FreeFrames[c] = f;
}

// Noting the frame makes even a wait of zero seconds last until a later frame, because Step also
// asks for frame > waitFrame.
std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  wait = WaitKind::Scaled;
  resumeAt = static_cast<double>(Time::time()) + w.seconds;
  waitFrame = Time::frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealtime w) {
  wait = WaitKind::Realtime;
  resumeAt = Time::realtimeSinceStartup() + w.seconds;
  waitFrame = Time::frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::Frame;
  waitFrame = Time::frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = WaitKind::Until;
  until = w.Predicate();
  waitFrame = Time::frameCount();
  return {};
}

// The child has already run up to its own first wait; from here on this promise owns its frame.
std::suspend_always Routine::promise_type::await_transform(Routine&& c) {
  wait = WaitKind::Child;
  child = c.Release();
  waitFrame = Time::frameCount();
  return {};
}

// Schedulers nest: the newest is current and its destructor puts the earlier one back, so they
// must be destroyed in reverse order.
RoutineScheduler::RoutineScheduler() : m_Previous(g_Current) { g_Current = this; }

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : m_Entries) DestroyChain(e.handle);
  if (g_Current == this) g_Current = m_Previous;
}

RoutineScheduler& RoutineScheduler::Current() { return *g_Current; }
bool RoutineScheduler::HasCurrent() { return g_Current != nullptr; }

void RoutineScheduler::DestroyChain(Routine::Handle h) {
  while (h) {
    // Read before destroy, because the promise lives inside the frame being freed.
    Routine::Handle child = h.promise().child;
    h.destroy();
    h = child;
  }
}

// The body ran up to its first wait before this call, so a refusal drops only the rest of it. The
// returned id is empty when nothing is left to run.
RoutineId RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    // Like the engines players know: a routine cannot start on an inactive object.
    Log::Warning("routine not started: its object is inactive");
    DestroyChain(h);
    return {};
  }
  // Tested before done(), because a body that threw is done as well and its error would go
  // unreported.
  if (h.promise().error) {
    Log::Exception("routine failed before its first wait");
    DestroyChain(h);
    return {};
  }
  if (h.done()) {
    h.destroy();
    return {};
  }
  const std::uint64_t id = m_NextId++;
  m_Entries.push_back({h, Ref<Behaviour>(owner), owner->routineEpoch(), id});
  return RoutineId{id};
}

void RoutineScheduler::Stop(RoutineId id) {
  // Only marked here: the routine may be the one running right now.
  for (auto& e : m_Entries)
    if (e.id == id.value) e.stopped = true;
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  for (auto& e : m_Entries)
    if (e.owner.Get() == owner) e.stopped = true;
}

int RoutineScheduler::runningCount() const {
  return static_cast<int>(std::count_if(m_Entries.begin(), m_Entries.end(), [this](const Entry& e) {
    return e.handle && !e.stopped && !OwnerGone(e);
  }));
}

// A changed epoch on the owner ends all the routines it started before, without a search through
// the entries.
bool RoutineScheduler::OwnerGone(const Entry& e) const {
  Behaviour* b = e.owner.Get();
  return !b || b->IsDestroyRequested() || b->routineEpoch() != e.epoch;
}

bool RoutineScheduler::Step(Routine::Handle h, const Object* owner) {
  auto& p = h.promise();
  const int frame = Time::frameCount();
  bool ready = false;
  switch (p.wait) {
    case Routine::WaitKind::None:
      ready = true;
      break;
    case Routine::WaitKind::Frame:
      ready = frame > p.waitFrame;
      break;
    case Routine::WaitKind::Scaled:
      ready = frame > p.waitFrame && Time::time() >= p.resumeAt;
      break;
    case Routine::WaitKind::Realtime:
      ready = frame > p.waitFrame && Time::realtimeSinceStartup() >= p.resumeAt;
      break;
    case Routine::WaitKind::Until:
      ready = frame > p.waitFrame && (!p.until || p.until());
      break;
    case Routine::WaitKind::Child:
      // The child is stepped first, and when it finishes the parent resumes in the same frame. A
      // child that throws during its step is logged there and counts as finished.
      if (p.child && !p.child.done() && frame > p.waitFrame) {
        if (!Step(p.child, owner)) {
          DestroyChain(p.child);
          p.child = {};
          ready = true;
        }
      } else if (!p.child || p.child.done()) {
        if (p.child) p.child.destroy();
        p.child = {};
        ready = frame > p.waitFrame;
      }
      break;
  }
  if (!ready) return true;
  // Cleared before the resume, because the body's next co_await writes a new wait into this same
  // promise.
  p.wait = Routine::WaitKind::None;
  p.until = nullptr;
  h.resume();
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& ex) {
      Log::Exception(fmt::format("routine: {}", ex.what()));
    } catch (...) {
      Log::Exception("routine: unknown exception");
    }
    return false;
  }
  return !h.done();
}

void RoutineScheduler::OnFrame(float, float) {
  // Index loop: a routine may start others while it runs; they are appended.
  for (size_t i = 0; i < m_Entries.size(); ++i) {
    // An entry appended during this pass is reached in it too, but its waitFrame is the current
    // frame, so it resumes in the next one at the earliest.
    Entry& e = m_Entries[i];
    if (!e.handle) continue;
    if (e.stopped || OwnerGone(e)) {
      DestroyChain(e.handle);
      m_Entries[i].handle = {};
      continue;
    }
    // Copied out, as the reference e may dangle once the step starts another routine.
    Routine::Handle h = e.handle;
    const Object* owner = e.owner.Get();
    const bool alive = Step(h, owner);
    Entry& again = m_Entries[i];  // the vector may have grown during the step
    if ((!alive || again.stopped || OwnerGone(again)) && again.handle == h) {
      DestroyChain(h);
      again.handle = {};
    }
  }
  // Emptied entries are removed only after the loop, so that its index stays right.
  m_Entries.erase(
      std::remove_if(m_Entries.begin(), m_Entries.end(), [](const Entry& e) { return !e.handle; }),
      m_Entries.end());
}

RoutineId StartRoutine(Behaviour* owner, Routine routine) {
  if (!RoutineScheduler::HasCurrent()) return {};
  return RoutineScheduler::Current().Start(owner, std::move(routine));
}
void StopRoutine(RoutineId id) {
  if (RoutineScheduler::HasCurrent()) RoutineScheduler::Current().Stop(id);
}
void StopAllRoutines(const Behaviour* owner) {
  if (RoutineScheduler::HasCurrent()) RoutineScheduler::Current().StopAll(owner);
}

}  // namespace engine
