#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

// Awaitables of a routine.
struct WaitSeconds {
  float seconds;
};  // scaled game time
struct WaitRealtime {
  float seconds;
};  // real time, ignores the time scale
struct NextFrame {};
// GCC 12 destroys the temporaries of a co_await expression twice, so the awaitables own
// nothing: WaitUntil only points at its predicate, and the routine copies the predicate while
// the co_await runs. Pass a function, a lambda that owns nothing (captures by reference), or
// a named callable; a temporary that owns something (a std::function, a lambda holding a Ref)
// does not compile. The same holds for any temporary in a co_await: make it a local first.
class WaitUntil {
 public:
  WaitUntil(bool (*function)()) : m_Function(function) {}
  template <class F>
  requires(!std::is_convertible_v<F&&, bool (*)()>) WaitUntil(F&& predicate)
      : m_Target(std::addressof(predicate)), m_Copy([](const void* target) {
          return std::function<bool()>(*static_cast<const std::remove_reference_t<F>*>(target));
        }) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                  "a temporary predicate that owns something: make it a named local first");
  }

  std::function<bool()> Predicate() const {
    if (m_Function) return m_Function;
    return m_Copy ? m_Copy(m_Target) : std::function<bool()>();
  }

 private:
  bool (*m_Function)() = nullptr;
  const void* m_Target = nullptr;
  std::function<bool()> (*m_Copy)(const void*) = nullptr;
};

// A coroutine that runs across frames on a behaviour, started with StartRoutine.
// The body runs at once up to its first co_await, then continues from the scheduler.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, Frame, Scaled, Realtime, Until, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;
    int waitFrame = 0;
    std::function<bool()> until;
    Handle child;
    std::exception_ptr error;

    // Frames come from a pool of freed frames of the same size class: a routine started in a
    // running game allocates nothing once the pool has grown.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitUntil w);
    // Waits for a nested routine to finish.
    std::suspend_always await_transform(Routine&& child);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (m_Handle) m_Handle.destroy();
      m_Handle = std::exchange(o.m_Handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (m_Handle) m_Handle.destroy();
  }

  Handle Release() { return std::exchange(m_Handle, {}); }
  bool done() const { return !m_Handle || m_Handle.done(); }

 private:
  explicit Routine(Handle h) : m_Handle(h) {}
  Handle m_Handle;
};

}  // namespace engine
