/*
 * Runs posted tasks one at a time on a thread the object owns. Post appends to the queue under
 * m_Mutex and wakes Run, which takes the front task, lets go of the mutex while it executes, and
 * signals waiters once the queue is empty. The mutex guards the queue, m_Running and m_Stopping;
 * m_Outstanding also lets WaitIdle return without locking.
 */
#include "platform/sdk/sdk_worker.hpp"

#include <exception>

#include "platform/log/log.hpp"

namespace engine::sdk {

SdkWorker::SdkWorker(std::string name) : m_Name(std::move(name)), m_Thread([this] { Run(); }) {}

SdkWorker::~SdkWorker() { Stop(); }

bool SdkWorker::Post(std::function<void()> task) {
  if (!task) return false;
  {
    std::lock_guard lock(m_Mutex);
    if (m_Stopping) return false;
    m_Queue.push_back(std::move(task));
    // Counted before the lock is released: the worker needs the same lock to take the task, so it
    // cannot subtract one that was not yet added.
    m_Outstanding.fetch_add(1, std::memory_order_relaxed);
  }
  m_Wake.notify_one();
  return true;
}

void SdkWorker::WaitIdle() {
  if (IsWorkerThread()) return;
  // Pairs with the release in Run: a caller that reads zero here also sees what the finished tasks
  // wrote.
  if (m_Outstanding.load(std::memory_order_acquire) == 0) return;
  std::unique_lock lock(m_Mutex);
  m_Idle.wait(lock, [this] { return m_Queue.empty() && !m_Running; });
}

void SdkWorker::Stop() {
  if (IsWorkerThread()) {
    Log::Error(m_Name + ": the SDK was shut down from its own callback; ignored");
    return;
  }
  {
    std::lock_guard lock(m_Mutex);
    m_Stopping = true;
  }
  m_Wake.notify_one();
  if (m_Thread.joinable()) m_Thread.join();
}

void SdkWorker::Run() {
  std::unique_lock lock(m_Mutex);
  for (;;) {
    m_Wake.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
    if (m_Queue.empty()) break;  // stopping, and everything queued has run
    auto task = std::move(m_Queue.front());
    m_Queue.pop_front();
    m_Running = true;
    lock.unlock();
    // A throwing callback must not take the thread (and the process) down with it.
    try {
      task();
    } catch (const std::exception& e) {
      Log::Exception(m_Name + ": callback threw: " + e.what());
    } catch (...) {
      Log::Exception(m_Name + ": callback threw an unknown exception");
    }
    task = nullptr;  // captured state dies here, outside the lock
    lock.lock();
    m_Running = false;
    m_Outstanding.fetch_sub(1, std::memory_order_release);
    if (m_Queue.empty()) m_Idle.notify_all();
  }
  m_Running = false;
  m_Idle.notify_all();
}

}  // namespace engine::sdk
