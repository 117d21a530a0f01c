/*
 * Runs coroutine routines on a real engine and checks when they resume and what ends them.
 * StartRoutine ties a routine to a Host component and runs its body up to the first wait; after
 * that engine.Tick moves it on, here mostly in 0.1 s frames. Bodies report through the log or a
 * flag owned by the test, which is read between ticks. Those variables are held by reference, so
 * they have to live as long as the routine may still run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/routine/routine_scheduler.hpp"

using namespace engine;

namespace {

// Empty on purpose: a routine needs a component as its owner, and this one adds no behaviour of
// its own.
class Host : public Behaviour {
  ENGINE_COMPONENT(Host)
};

class RoutineTest : public ::testing::Test {
 protected:
  Engine engine;
  RoutineScheduler& routines = engine.AddSystem<RoutineScheduler>();
  Host* host = engine.scene().CreateGameObject("host")->AddComponent<Host>();
  std::vector<std::string> log;

  // Ticks 0.1 s frames until `done` or `maxFrames`; returns frames used.
  int TickUntil(const std::function<bool()>& done, int maxFrames = 1000) {
    // Counts from 1 so the result is the number of frames ticked; -1 means the condition never
    // came true within the limit.
    for (int i = 1; i <= maxFrames; ++i) {
      engine.Tick(0.1f);
      if (done()) return i;
    }
    return -1;
  }
};

// The coroutine frame stores flag as a reference, so the caller's bool has to outlive the routine.
Routine WaitThenMark(float seconds, bool realtime, bool& flag) {
  if (realtime)
    co_await WaitRealtime{seconds};
  else
    co_await WaitSeconds{seconds};
  flag = true;
}

TEST_F(RoutineTest, BodyRunsAtOnceUpToItsFirstWait) {
  // The log comes in as a parameter, which the coroutine frame keeps. A capture would stay in the
  // lambda object, and the routine would then depend on that object's lifetime.
  auto r = [](std::vector<std::string>& l) -> Routine {
    l.push_back("before");
    co_await NextFrame{};
    l.push_back("after");
  };
  StartRoutine(host, r(log));
  EXPECT_EQ(log, (std::vector<std::string>{"before"}));
  engine.Tick(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(routines.runningCount(), 0);
}

TEST_F(RoutineTest, ScaledWaitsStretchWithTheTimeScaleAndRealtimeWaitsDoNot) {
  struct Case {
    float scale;
    bool realtime;
    int frames;  // of 0.1 s until a 1 s wait ends
  };
  // At scale 0.5 a 0.1 s frame adds 0.05 s to a scaled wait, so 1 s takes 20 frames; a realtime
  // wait still takes 10, even at scale 0.
  const Case cases[] = {{1.0f, false, 10}, {0.5f, false, 20}, {0.5f, true, 10}, {0.0f, true, 10}};
  for (const Case& c : cases) {
    Engine e;
    RoutineScheduler& sched = e.AddSystem<RoutineScheduler>();
    Host* h = e.scene().CreateGameObject("h")->AddComponent<Host>();
    Time::set_timeScale(c.scale);
    bool done = false;
    sched.Start(h, WaitThenMark(1.0f, c.realtime, done));
    int frames = 0;
    // The cap turns a wait that never ends into a wrong frame count instead of a hang.
    while (!done && frames < 100) {
      e.Tick(0.1f);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << "scale " << c.scale << " realtime " << c.realtime;
  }
  // With the time scale at 0 a scaled wait never ends.
  Time::set_timeScale(0.0f);
  bool never = false;
  StartRoutine(host, WaitThenMark(0.5f, false, never));
  for (int i = 0; i < 50; ++i) engine.Tick(0.1f);
  EXPECT_FALSE(never);
}

TEST_F(RoutineTest, WaitUntilAndNestedRoutines) {
  int counter = 0;
  auto child = [](std::vector<std::string>& l) -> Routine {
    l.push_back("child start");
    co_await WaitSeconds{0.25f};
    l.push_back("child end");
  };
  auto parent = [&](std::vector<std::string>& l) -> Routine {
    co_await WaitUntil{[&] { return counter >= 3; }};
    l.push_back("counter reached");
    co_await child(l);
    l.push_back("parent end");
  };
  StartRoutine(host, parent(log));
  engine.Tick(0.1f);
  EXPECT_TRUE(log.empty());
  counter = 3;
  // One tick carries the parent past its condition and into the child up to the child's own wait,
  // which gives two entries at once.
  engine.Tick(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"counter reached", "child start"}));
  EXPECT_GT(TickUntil([&] { return log.size() == 4; }), 0);
  EXPECT_EQ(log.back(), "parent end");
}

TEST_F(RoutineTest, DeactivationAndDestroyEndRoutinesForGood) {
  bool a = false, b = false, c = false;
  StartRoutine(host, WaitThenMark(0.2f, false, a));
  // Five frames make 0.5 s, well past the 0.2 s wait, so a routine that had survived would have
  // set its flag.
  host->gameObject()->SetActive(false);
  host->gameObject()->SetActive(true);  // reactivating does not bring it back
  for (int i = 0; i < 5; ++i) engine.Tick(0.1f);
  EXPECT_FALSE(a);

  Host* other = engine.scene().CreateGameObject("other")->AddComponent<Host>();
  StartRoutine(other, WaitThenMark(0.2f, false, b));
  engine.scene().Destroy(other->gameObject());
  for (int i = 0; i < 5; ++i) engine.Tick(0.1f);
  EXPECT_FALSE(b);
  EXPECT_EQ(routines.runningCount(), 0);

  host->gameObject()->SetActive(false);
  EXPECT_FALSE(StartRoutine(host, WaitThenMark(0.1f, false, c))) << "no routine on an inactive object";
}

TEST_F(RoutineTest, StopEndsOneRoutineEvenFromInsideItself) {
  bool kept = false, stopped = false;
  RoutineId id = StartRoutine(host, WaitThenMark(0.2f, false, stopped));
  StartRoutine(host, WaitThenMark(0.2f, false, kept));
  StopRoutine(id);
  // Captured by reference because the id exists only once StartRoutine returns, and by then the
  // body has already run to its first wait. Without that first NextFrame it would stop an empty
  // id.
  RoutineId self{};
  auto selfStopping = [&]() -> Routine {
    co_await NextFrame{};
    // Stopping does not cut the body short here; it runs on to the next co_await and is not
    // resumed from there.
    StopRoutine(self);
    co_await NextFrame{};
    log.push_back("must not run");
  };
  self = StartRoutine(host, selfStopping());
  for (int i = 0; i < 5; ++i) engine.Tick(0.1f);
  EXPECT_TRUE(kept);
  EXPECT_FALSE(stopped);
  EXPECT_TRUE(log.empty());
}

}  // namespace

// A predicate that owns something (here a shared count) is copied into the routine once and
// released once, wherever it comes from: a named lambda, or a member routine's parameter.
TEST_F(RoutineTest, WaitUntilReleasesWhatItsPredicateOwnsOnce) {
  auto owned = std::make_shared<int>(0);
  auto waiting = [](std::shared_ptr<int> count) -> Routine {
    // A named lambda is copied into the wait and not moved, so the count is then held by the
    // parameter, the lambda and the copy.
    auto reached = [count] { return *count >= 2; };
    co_await WaitUntil{reached};
    *count += 100;
  };
  StartRoutine(host, waiting(owned));
  engine.Tick(0.1f);
  EXPECT_GT(owned.use_count(), 1);
  *owned = 2;
  engine.Tick(0.1f);
  engine.Tick(0.1f);
  // 2 + 100: the body was resumed past its wait exactly once.
  EXPECT_EQ(*owned, 102);
  // Only the test's own reference is left, so the finished routine gave back each copy it held.
  EXPECT_EQ(owned.use_count(), 1);
}
