#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Tarsk {

// Hands work from SDK threads to the main thread. The only locked structure of the game:
// outside SDKs post from their own threads, the services controller drains it every frame.
class MainThreadDispatcher {
 public:
  using Action = std::function<void()>;

  // The calling thread becomes the main thread.
  static void SetMainThread();
  static bool IsMainThread();

  // Runs the action at once on the main thread; from any other thread (or before the main
  // thread is known) it waits for the next drain. A null action is dropped.
  static void Post(Action action);

  // Runs every waiting action in posting order, until the queue is empty. Main thread only.
  static void RunPending();

  static std::size_t PendingCount();
  // Forgets waiting actions and the main thread; for tests that build several games.
  static void Reset();

 private:
  struct State {
    std::mutex mutex;
    std::deque<Action> queue;
    // The queue's length, read without the lock by a drain that finds nothing to do.
    std::atomic<std::size_t> queued{0};
    std::thread::id mainThread;
    bool hasMainThread = false;
  };
  static State& s();
};

}  // namespace Tarsk
