/*
 * Checks that the dispatcher runs actions on the thread registered with SetMainThread, either at
 * once or when RunPending drains the queue. The dispatcher's state is static and shared by the
 * whole process, so the fixture resets it before and after each test, and each test registers its
 * own thread. Where worker threads post, they are joined before the drain, so the pending count
 * and the recorded order can be checked without locks.
 */
#include "services/main_thread_dispatcher.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Tarsk::MainThreadDispatcher;

namespace {

class MainThreadDispatcherTest : public ::testing::Test {
 protected:
  MainThreadDispatcherTest() { MainThreadDispatcher::Reset(); }
  ~MainThreadDispatcherTest() override { MainThreadDispatcher::Reset(); }
};

TEST_F(MainThreadDispatcherTest, PostsFromOtherThreadsWaitAndRunOnTheMainThreadInPostingOrder) {
  MainThreadDispatcher::SetMainThread();
  const std::thread::id mainId = std::this_thread::get_id();
  std::vector<int> ran;
  std::vector<std::thread::id> threads;

  constexpr int kThreads = 4;
  constexpr int kPerThread = 50;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      // The posted action copies t and i, because it runs in the drain, long after both loops have
      // moved on.
      for (int i = 0; i < kPerThread; ++i)
        MainThreadDispatcher::Post([&, t, i] {
          // Packs thread and step into one number: thread 2, step 7 gives 2007, which the check
          // below splits with / 1000 and % 1000. This needs kPerThread to stay at or below 1000.
          ran.push_back(t * 1000 + i);
          threads.push_back(std::this_thread::get_id());
        });
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs on the posting threads";
  EXPECT_EQ(MainThreadDispatcher::PendingCount(), static_cast<std::size_t>(kThreads * kPerThread));

  MainThreadDispatcher::RunPending();
  ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kPerThread));
  EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
  for (auto id : threads) EXPECT_EQ(id, mainId);
  // Each thread's actions keep their order.
  for (int t = 0; t < kThreads; ++t) {
    // Starting at -1 lets step 0 pass the first strict comparison.
    int last = -1;
    for (int v : ran)
      if (v / 1000 == t) {
        EXPECT_GT(v % 1000, last);
        last = v % 1000;
      }
  }
}

TEST_F(MainThreadDispatcherTest, APostOnTheMainThreadRunsAtOnce) {
  MainThreadDispatcher::SetMainThread();
  bool ran = false;
  MainThreadDispatcher::Post([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
}

TEST_F(MainThreadDispatcherTest, BeforeTheMainThreadIsKnownEveryPostWaitsForTheDrain) {
  bool ran = false;
  MainThreadDispatcher::Post([&] { ran = true; });
  EXPECT_FALSE(ran);
  MainThreadDispatcher::SetMainThread();
  MainThreadDispatcher::RunPending();
  EXPECT_TRUE(ran);
}

TEST_F(MainThreadDispatcherTest, ADrainRunsWhatIsPostedWhileItRunsAndSurvivesAThrowingAction) {
  MainThreadDispatcher::SetMainThread();
  std::vector<std::string> ran;
  std::thread([&] {
    // The throwing action is queued first, so the later entries show that the drain carried on.
    MainThreadDispatcher::Post([&] { throw std::runtime_error("broken callback"); });
    MainThreadDispatcher::Post([&] {
      ran.push_back("first");
      // Posted from a worker while the drain runs: still taken by this drain.
      std::thread([&] { MainThreadDispatcher::Post([&] { ran.push_back("late"); }); }).join();
    });
    MainThreadDispatcher::Post(nullptr);
  }).join();
  MainThreadDispatcher::RunPending();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "late"}));
  EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
}

}  // namespace
