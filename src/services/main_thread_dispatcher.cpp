#include "services/main_thread_dispatcher.hpp"

#include <utility>

#include "platform/log/log.hpp"

namespace Tarsk {

MainThreadDispatcher::State& MainThreadDispatcher::s() {
  static State state;
  return state;
}

void MainThreadDispatcher::SetMainThread() {
  std::lock_guard lock(s().mutex);
  s().mainThread = std::this_thread::get_id();
  s().hasMainThread = true;
}

bool MainThreadDispatcher::IsMainThread() {
  std::lock_guard lock(s().mutex);
  return s().hasMainThread && s().mainThread == std::this_thread::get_id();
}

void MainThreadDispatcher::Post(Action action) {
  if (!action) return;
  if (IsMainThread()) {
    action();
    return;
  }
  std::lock_guard lock(s().mutex);
  s().queue.push_back(std::move(action));
  s().queued.fetch_add(1, std::memory_order_release);
}

void MainThreadDispatcher::RunPending() {
  // Most frames nothing waits. A post from another thread that this misses runs at the next
  // drain, as one that came just after the lock would; one that happened before the SDKs were
  // waited for (the simulation) is always seen.
  if (s().queued.load(std::memory_order_acquire) == 0) return;
  for (;;) {
    Action next;
    {
      std::lock_guard lock(s().mutex);
      if (s().queue.empty()) return;
      next = std::move(s().queue.front());
      s().queue.pop_front();
      s().queued.fetch_sub(1, std::memory_order_relaxed);
    }
    // Run without the lock: an action may post more, from this thread or another.
    try {
      next();
    } catch (const std::exception& e) {
      engine::Log::Exception(e.what());
    }
  }
}

std::size_t MainThreadDispatcher::PendingCount() {
  std::lock_guard lock(s().mutex);
  return s().queue.size();
}

void MainThreadDispatcher::Reset() {
  std::deque<Action> dropped;
  {
    std::lock_guard lock(s().mutex);
    dropped.swap(s().queue);
    s().queued.store(0, std::memory_order_relaxed);
    s().hasMainThread = false;
    s().mainThread = {};
  }
}

}  // namespace Tarsk
