/*
 * Tests the two layers under the fake SDKs. SdkWorker owns a thread that runs posted tasks in
 * order; SdkDispatcher adds a simulated clock, holding work until enough Tick time has passed and
 * then handing the callback to its worker. Control therefore goes from Schedule to a Tick that
 * reaches the due time, to the worker, and WaitIdle is the point after which the test may look at
 * results. The shutdown tests draw the line between work already handed over, which still runs,
 * and work waiting for time, which is dropped.
 */
#include "platform/sdk/sdk_dispatcher.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/log/log.hpp"
#include "platform/sdk/sdk_worker.hpp"

using engine::sdk::SdkDispatcher;
using engine::sdk::SdkWorker;

namespace {

// Thread-safe record of what ran, in order, and on which thread.
struct Trace {
  // Guards both vectors, which grow together: threads[i] is the thread that ran the task recorded
  // in ran[i].
  std::mutex mutex;
  std::vector<int> ran;
  std::vector<std::thread::id> threads;
  void Add(int v) {
    std::lock_guard lock(mutex);
    ran.push_back(v);
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<int> Ran() {
    std::lock_guard lock(mutex);
    return ran;
  }
};

TEST(SdkWorkerTest, RunsTasksInPostingOrderOnItsOwnThread) {
  Trace trace;
  SdkWorker worker("test worker");
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(worker.Post([&trace, i] { trace.Add(i); }));
  worker.WaitIdle();
  std::vector<int> expected(50);
  for (int i = 0; i < 50; ++i) expected[i] = i;
  EXPECT_EQ(trace.Ran(), expected);
  // Read without the lock, which is fine here because WaitIdle has returned and no further task is
  // posted.
  for (auto id : trace.threads) {
    EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(id, worker.ThreadId());
  }
}

TEST(SdkWorkerTest, StopRunsWhatIsQueuedThenRefusesMore) {
  Trace trace;
  auto worker = std::make_unique<SdkWorker>("test worker");
  // Hold the worker inside the first task so the rest are surely still queued at Stop().
  std::mutex gateMutex;
  std::condition_variable gate;
  bool open = false, entered = false;
  // This task parks the worker. Waiting on the condition releases the mutex, which lets the test
  // thread take it to read entered and later set open.
  worker->Post([&] {
    std::unique_lock lock(gateMutex);
    entered = true;
    gate.notify_all();
    gate.wait(lock, [&] { return open; });
  });
  for (int i = 0; i < 10; ++i) worker->Post([&trace, i] { trace.Add(i); });
  {
    // Waits until the worker is really inside the first task. The predicate also covers the case
    // where the notification came before this wait began.
    std::unique_lock lock(gateMutex);
    gate.wait(lock, [&] { return entered; });
  }
  // Stop blocks until the queue has been run and the thread joined, so it needs a thread of its
  // own; called here directly, it would wait for a gate that this thread has yet to open.
  std::thread stopper([&] { worker->Stop(); });
  {
    std::lock_guard lock(gateMutex);
    open = true;
  }
  gate.notify_all();
  stopper.join();
  EXPECT_EQ(trace.Ran().size(), 10u) << "queued tasks run before the join";
  // A stopped worker answers false and drops the task. The unchanged count of 10 at the end
  // confirms that it never ran.
  EXPECT_FALSE(worker->Post([&trace] { trace.Add(99); }));
  worker.reset();  // a second Stop is harmless
  EXPECT_EQ(trace.Ran().size(), 10u);
}

TEST(SdkWorkerTest, AThrowingTaskIsLoggedAndTheWorkerGoesOn) {
  engine::Log::SetConsoleEcho(false);
  engine::Log::ClearRecent();
  Trace trace;
  SdkWorker worker("throwing worker");
  worker.Post([] { throw std::runtime_error("boom in a callback"); });
  // An int is not a std::exception, so it has no message to log and must be caught by a separate
  // catch-all; escaping the thread would end the whole program.
  worker.Post([] { throw 42; });
  worker.Post([&trace] { trace.Add(1); });
  worker.WaitIdle();
  EXPECT_EQ(trace.Ran(), std::vector<int>{1});
  EXPECT_TRUE(engine::Log::RecentContains("boom in a callback"));
  EXPECT_TRUE(engine::Log::RecentContains("unknown exception"));
}

TEST(SdkWorkerTest, WaitingOrStoppingFromATaskNeitherBlocksNorJoinsItself) {
  engine::Log::SetConsoleEcho(false);
  std::atomic<int> reached{0};
  SdkWorker worker("self waiting worker");
  // Both calls come from the worker's own thread and must return at once. The Stop is refused, not
  // postponed, which is why a later Post still succeeds.
  worker.Post([&] {
    worker.WaitIdle();  // would wait forever if it waited for itself
    worker.Stop();      // would throw (resource deadlock) if it tried to join itself
    reached = 1;
  });
  worker.WaitIdle();
  EXPECT_EQ(reached.load(), 1);
  EXPECT_TRUE(worker.Post([&] { reached = 2; })) << "the refused Stop left the worker running";
  worker.WaitIdle();
  EXPECT_EQ(reached.load(), 2);
}

TEST(SdkDispatcherTest, NothingIsDeliveredBeforeATickEvenWithZeroLatency) {
  Trace trace;
  SdkDispatcher d("test");
  d.Schedule(0.0f, [&trace] { trace.Add(1); });
  d.Schedule(-3.0f, [&trace] { trace.Add(2); });  // negative counts as zero
  d.WaitIdle();
  EXPECT_TRUE(trace.Ran().empty());
  // Zero latency still means waiting for a tick, so the caller's function always returns before
  // its callback can run. Both entries are therefore pending, and Tick(0) is enough to release
  // them.
  EXPECT_EQ(d.PendingCount(), 2u);
  d.Tick(0.0f);
  d.WaitIdle();
  EXPECT_EQ(trace.Ran(), (std::vector<int>{1, 2}));
  EXPECT_EQ(d.PendingCount(), 0u);
}

TEST(SdkDispatcherTest, LatencyIsReachedByTheTickThatCrossesItAndNotBefore) {
  struct Case {
    const char* what;
    float latency;
    std::vector<float> ticks;
    std::size_t dueAfterTick;  // 1-based; 0 = still waiting after the last tick
  };
  // The sums come out when time is counted in whole microseconds rounded to nearest: 1.9 and 0.1
  // give 1900000 + 100000 = 2000000, and sixty frames of 16667 give 1000020, just past one second,
  // while 59 give only 983353. Plain float sums could land a hair short and deliver a tick late.
  const Case cases[] = {
      {"ten 0.1 s ticks make exactly 1 s", 1.0f, std::vector<float>(10, 0.1f), 10},
      {"1.9 + 0.1 is 2 though the floats add to a hair less", 2.0f, {1.9f, 0.1f}, 2},
      {"60 frames at 60 Hz reach a second", 1.0f, std::vector<float>(60, 1.0f / 60.0f), 60},
      {"one long frame passes it", 0.5f, {2.0f}, 1},
      {"zero latency needs a tick of zero", 0.0f, {0.0f}, 1},
      {"a millisecond short is not there", 1.0f, {0.999f, 0.0f, 0.0f}, 0},
  };
  for (const Case& c : cases) {
    Trace trace;
    SdkDispatcher d("latency");
    d.Schedule(c.latency, [&trace] { trace.Add(1); });
    for (std::size_t i = 0; i < c.ticks.size(); ++i) {
      d.Tick(c.ticks[i]);
      // Waiting after every tick means that an empty trace says not due, rather than due but not
      // yet run.
      d.WaitIdle();
      // i counts from 0 and dueAfterTick from 1, so tick i + 1 is compared. Once due, the count
      // has to stay at 1 for the remaining ticks.
      const bool due = c.dueAfterTick != 0 && i + 1 >= c.dueAfterTick;
      ASSERT_EQ(trace.Ran().size(), due ? 1u : 0u) << c.what << ", after tick " << i + 1;
    }
  }
}

TEST(SdkDispatcherTest, DueResultsGoOutInDueOrderThenInSchedulingOrder) {
  Trace trace;
  SdkDispatcher d("order");
  d.Schedule(3.0f, [&trace] { trace.Add(30); });
  d.Schedule(1.0f, [&trace] { trace.Add(10); });
  d.Schedule(2.0f, [&trace] { trace.Add(20); });
  d.Schedule(1.0f, [&trace] { trace.Add(11); });
  d.Schedule(2.0f, [&trace] { trace.Add(21); });
  // One long tick makes everything due together, so the order cannot come from separate ticks.
  // Entries with equal latency, such as 10 and 11, must keep the order in which they were
  // scheduled.
  d.Tick(10.0f);
  d.WaitIdle();
  EXPECT_EQ(trace.Ran(), (std::vector<int>{10, 11, 20, 21, 30}));
  EXPECT_DOUBLE_EQ(d.Now(), 10.0);
}

TEST(SdkDispatcherTest, DueActionsRunOnTheTickingThreadAndDeliveriesOnTheWorker) {
  SdkDispatcher d("threads");
  std::thread::id dueThread, deliveryThread;
  std::atomic<bool> stateChanged{false};
  // The work has two halves: the outer function changes state on the thread that ticks, and the
  // function it returns is the callback meant for the worker.
  d.ScheduleDue(1.0f, [&]() -> SdkDispatcher::Delivery {
    dueThread = std::this_thread::get_id();
    stateChanged = true;
    return [&] { deliveryThread = std::this_thread::get_id(); };
  });
  d.Tick(0.5f);
  EXPECT_FALSE(stateChanged.load());
  // The two halves of a second add up to the latency, so this tick must run the action before it
  // returns.
  d.Tick(0.5f);
  EXPECT_TRUE(stateChanged.load()) << "the state change belongs to the tick itself, before any waiting";
  d.WaitIdle();
  EXPECT_EQ(dueThread, std::this_thread::get_id());
  EXPECT_EQ(deliveryThread, d.WorkerThreadId());
  EXPECT_NE(deliveryThread, std::this_thread::get_id());
}

TEST(SdkDispatcherTest, WorkScheduledByADueActionOrADeliveryWaitsForALaterTick) {
  Trace trace;
  SdkDispatcher d("chained");
  d.ScheduleDue(0.0f, [&]() -> SdkDispatcher::Delivery {
    // Scheduling from inside a running tick must neither deadlock on the dispatcher's own lock nor
    // join the current tick; otherwise zero-latency work that reschedules itself would keep one
    // tick going forever.
    d.Schedule(0.0f, [&trace] { trace.Add(2); });
    return [&] {
      trace.Add(1);
      d.Schedule(0.0f, [&trace] { trace.Add(3); });
    };
  });
  d.Tick(0.0f);
  d.WaitIdle();
  EXPECT_EQ(trace.Ran(), std::vector<int>{1});
  d.Tick(0.0f);
  d.WaitIdle();
  // 2 was scheduled during the tick and 3 later, by the delivery on the worker, so the next tick
  // releases them in that order.
  EXPECT_EQ(trace.Ran(), (std::vector<int>{1, 2, 3}));
}

TEST(SdkDispatcherTest, TicksThatAreNotUsableTimeDoNotMoveTheClock) {
  SdkDispatcher d("bad ticks");
  // Negative, NaN and infinite times are ignored as a whole, and the clock still works normally
  // with the next valid tick.
  for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()})
    d.Tick(bad);
  EXPECT_DOUBLE_EQ(d.Now(), 0.0);
  d.Tick(0.25f);
  EXPECT_DOUBLE_EQ(d.Now(), 0.25);
  EXPECT_EQ(SdkDispatcher::ToMicros(0.1f), 100000);
  // The cap is a billion seconds, expressed in microseconds. Converting 1e36 to a 64-bit integer
  // without it would be undefined behaviour.
  EXPECT_EQ(SdkDispatcher::ToMicros(1.0e30f), 1000000000LL * 1000000LL) << "capped, never overflowing";
}

TEST(SdkDispatcherTest, ShutdownDropsWhatWaitsForTimeAndDeliversWhatWasHandedOver) {
  auto handed = std::make_shared<std::atomic<int>>(0);
  auto waiting = std::make_shared<std::atomic<int>>(0);
  {
    SdkDispatcher d("shutdown");
    // The counters are shared pointers held by the callbacks, so they show both how many ran and
    // whether dropped ones were released.
    for (int i = 0; i < 100; ++i) d.Schedule(0.0f, [handed] { ++*handed; });
    for (int i = 0; i < 5; ++i) d.Schedule(5.0f, [waiting] { ++*waiting; });
    // One second reaches the hundred zero-latency entries but not the five that need 5 seconds.
    d.Tick(1.0f);  // hands the first hundred over; no waiting for them
  }
  EXPECT_EQ(handed->load(), 100) << "everything handed over is delivered before the destructor returns";
  EXPECT_EQ(waiting->load(), 0);
  EXPECT_EQ(waiting.use_count(), 1) << "dropped callbacks are destroyed, not leaked";
}

TEST(SdkDispatcherTest, AfterShutdownNothingIsScheduledOrTicked) {
  std::atomic<int> ran{0};
  auto captured = std::make_shared<int>(0);
  SdkDispatcher d("after shutdown");
  d.Schedule(5.0f, [captured] {});
  d.Shutdown();
  EXPECT_EQ(captured.use_count(), 1) << "what was waiting is let go at Shutdown, not kept until destruction";
  EXPECT_EQ(d.PendingCount(), 0u);
  // Scheduling after Shutdown is a silent no-op, and the tick that follows does not even move the
  // clock.
  d.Schedule(0.0f, [&] { ++ran; });
  d.Tick(1.0f);
  EXPECT_EQ(d.PendingCount(), 0u);
  EXPECT_DOUBLE_EQ(d.Now(), 0.0);
  // A repeated Shutdown must do nothing, and the destructor will follow it as well.
  d.Shutdown();
  EXPECT_EQ(ran.load(), 0);
}

}  // namespace
