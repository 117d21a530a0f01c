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
}

void MainThreadDispatcher::RunPending() {
  for (;;) {
    Action next;
    {
      std::lock_guard lock(s().mutex);
      if (s().queue.empty()) return;
      next = std::move(s().queue.front());
      s().queue.pop_front();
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
    s().hasMainThread = false;
    s().mainThread = {};
  }
}

}  // namespace Tarsk
