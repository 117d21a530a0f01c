#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine::sdk {

// The background thread of one simulated SDK. Real SDKs answer on threads of their own, so
// the game must never assume a callback runs on its main thread; this makes sure it cannot.
// Tasks run one at a time, in posting order.
class SdkWorker {
 public:
  explicit SdkWorker(std::string name);
  // Stop(): what is queued still runs, then the thread is joined.
  ~SdkWorker();
  SdkWorker(const SdkWorker&) = delete;
  SdkWorker& operator=(const SdkWorker&) = delete;

  // False (and the task is dropped) once Stop() has begun.
  bool Post(std::function<void()> task);

  // Returns when nothing is queued or running. On the worker thread itself it returns at
  // once, since waiting there could never end.
  void WaitIdle();

  // Runs every task already queued, then joins. Safe to call twice; must not be called from
  // a task (a thread cannot join itself), which is logged and ignored.
  void Stop();

  std::thread::id ThreadId() const { return m_Thread.get_id(); }
  bool IsWorkerThread() const { return std::this_thread::get_id() == m_Thread.get_id(); }
  const std::string& name() const { return m_Name; }

 private:
  void Run();

  const std::string m_Name;
  std::mutex m_Mutex;
  std::condition_variable m_Wake;
  std::condition_variable m_Idle;
  std::deque<std::function<void()>> m_Queue;
  bool m_Running = false;  // a task is executing
  // Tasks posted and not yet finished: a wait with nothing to wait for takes no lock.
  std::atomic<std::size_t> m_Outstanding{0};
  bool m_Stopping = false;
  std::thread m_Thread;  // last: starts after everything above exists
};

}  // namespace engine::sdk
