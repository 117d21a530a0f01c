#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/sdk_worker.hpp"

namespace engine::sdk {

// Virtual time and result delivery of one simulated SDK. A result is scheduled with a
// latency in virtual seconds; Tick() moves virtual time on, and every result whose time has
// come is handed, in due order, to the SDK's worker thread. Nothing moves between ticks, so
// a run repeats exactly however fast or slow the machine is.
//
// Zero-latency results still wait for the next Tick (Tick(0) is enough): a callback never
// runs inside the call that caused it, as with a real SDK.
class SdkDispatcher {
 public:
  // Runs on the worker thread.
  using Delivery = std::function<void()>;
  // Runs on the thread that calls Tick, when the result's time has come, so the SDK's own
  // state (an ad is ready, a check has finished) changes at a known frame. Returns what the
  // worker should then deliver (may be empty).
  using DueAction = std::function<Delivery()>;

  explicit SdkDispatcher(std::string name);
  ~SdkDispatcher();
  SdkDispatcher(const SdkDispatcher&) = delete;
  SdkDispatcher& operator=(const SdkDispatcher&) = delete;

  // Dropped once Shutdown() has begun. Negative latencies count as zero.
  void ScheduleDue(float latencySeconds, DueAction onDue);
  void Schedule(float latencySeconds, Delivery deliver);

  // Moves virtual time on by `seconds` (negative or not finite counts as zero) and hands
  // over everything now due. Due actions run here, on the caller's thread, with no lock of
  // the dispatcher held, so they may schedule more (which waits for a later tick).
  void Tick(float seconds);

  // Virtual seconds since the SDK was made.
  double Now() const;
  // Results still waiting for virtual time.
  std::size_t PendingCount() const;
  // Returns once the worker has delivered everything handed to it so far.
  void WaitIdle() { m_Worker.WaitIdle(); }

  // Results still waiting for virtual time are dropped; results already handed to the
  // worker are delivered; then the worker is joined. Idempotent. Owners call it first in
  // their destructor, so deliveries still find the owner whole.
  void Shutdown();

  std::thread::id WorkerThreadId() const { return m_Worker.ThreadId(); }
  bool IsWorkerThread() const { return m_Worker.IsWorkerThread(); }

  // Seconds as whole virtual microseconds, rounded, so that ten ticks of 0.1 s reach a
  // latency of 1 s exactly. Negative or not finite gives zero.
  static std::int64_t ToMicros(float seconds);

 private:
  struct Pending {
    std::int64_t dueMicros;
    std::uint64_t order;  // keeps results of the same time in the order they were made
    DueAction onDue;
  };

  const std::string m_Name;
  std::mutex m_TickMutex;  // one Tick (or Shutdown) at a time, so hand-over order is kept
  mutable std::mutex m_Mutex;
  std::int64_t m_NowMicros = 0;
  std::uint64_t m_NextOrder = 0;
  std::vector<Pending> m_Pending;  // a min-heap on (dueMicros, order)
  bool m_ShutDown = false;
  bool m_Ticking = false;  // a tick is handing results over (under m_Mutex)
  SdkWorker m_Worker;
};

}  // namespace engine::sdk
