/*
 * Covers how tweens end, and what must hold when they are killed, completed, restarted or replaced
 * while the manager is going through them. Handles, targets, ids and links all reach tweens kept
 * in the manager's pooled records, so a record may be reused while an old handle to it still
 * exists. Tests record callbacks in the fixture's log and count setter calls to show what ran and
 * in which order. The later tests check that the pool stops growing once it is large enough, and
 * that callbacks keep small captures inline.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/ref.hpp"
#include "tween_test_util.hpp"

using engine::LoopType;
using engine::Tween;
using tween_test::TweenTest;

namespace {

using TweenKill = TweenTest;

// Makes a linear tween that writes name.complete and name.kill to the log, so order can be
// compared across tweens. The name is captured by value because the argument is often a temporary
// that is gone before the callbacks run. The value and the log are captured by reference and must
// outlive the tween.
Tween Logged(TweenTest& t, TweenTest::Value& x, float end, float dur, std::vector<std::string>& log,
             const std::string& name) {
  return t.mgr.To([&x] { return x.v; }, [&x](float v) { x.v = v; }, end, dur)
      .SetEase(engine::Ease::Linear)
      .OnComplete([&log, name] { log.push_back(name + ".complete"); })
      .OnKill([&log, name] { log.push_back(name + ".kill"); });
}

// A plain kill stops where it is, halfway at 5, without OnComplete. The later step shows that
// nothing writes to the value afterwards.
TEST_F(TweenKill, KillLeavesTheValueAndRunsOnlyOnKill) {
  Value x;
  Tween t = Logged(*this, x, 10.0f, 1.0f, log, "t");
  Step(0.5f);
  t.Kill();
  EXPECT_FLOAT_EQ(x.v, 5.0f);
  EXPECT_FALSE(t.IsActive());
  const std::vector<std::string> expected = {"t.kill"};
  EXPECT_EQ(log, expected);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x.v, 5.0f);
}

TEST_F(TweenKill, KillWithCompleteSetsTheEndValueThenRunsOnCompleteAndOnKill) {
  Value x;
  Tween t = Logged(*this, x, 10.0f, 1.0f, log, "t");
  Step(0.5f);
  t.Kill(true);
  EXPECT_EQ(x.v, 10.0f);
  const std::vector<std::string> expected = {"t.complete", "t.kill"};
  EXPECT_EQ(log, expected);
  log.clear();
  t.Kill(true);  // a stale handle does nothing
  EXPECT_TRUE(log.empty());
}

TEST_F(TweenKill, CompleteBeforeTheFirstUpdateStillReadsTheStartAndEnds) {
  Value x{2.0f};
  bool started = false;
  Tween t = Logged(*this, x, 10.0f, 1.0f, log, "t").SetDelay(3.0f).OnStart([&] { started = true; });
  // Completing skips the rest of the three second delay, but the tween still has to start first,
  // so OnStart runs before the jump to the end. The two log entries are the complete and the kill.
  t.Complete();
  EXPECT_TRUE(started);
  EXPECT_EQ(x.v, 10.0f);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenKill, KillAndCompleteByTarget) {
  int a = 0, b = 0;
  Value x, y, z;
  Logged(*this, x, 10.0f, 1.0f, log, "x").SetTarget(&a);
  Logged(*this, y, 10.0f, 1.0f, log, "y").SetTarget(&a);
  Logged(*this, z, 10.0f, 1.0f, log, "z").SetTarget(&b);
  Step(0.5f);
  EXPECT_TRUE(mgr.IsTweening(&a));
  // Complete returns how many tweens it hit. They are handled in creation order, and the first
  // one's complete and kill both run before the second is touched, as the log below shows.
  EXPECT_EQ(mgr.Complete(&a), 2);
  EXPECT_FALSE(mgr.IsTweening(&a));
  EXPECT_TRUE(mgr.IsTweening(&b));
  EXPECT_EQ(x.v, 10.0f);
  EXPECT_EQ(y.v, 10.0f);
  EXPECT_EQ(mgr.Kill(&b), 1);
  EXPECT_FLOAT_EQ(z.v, 5.0f);
  const std::vector<std::string> expected = {"x.complete", "x.kill", "y.complete", "y.kill", "z.kill"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(mgr.ActiveCount(), 0);
  EXPECT_EQ(mgr.Kill(nullptr), 0);
}

TEST_F(TweenKill, KillByIdAndKillAll) {
  Value x, y, z;
  To(x, 1.0f, 1.0f).SetId(7);
  To(y, 1.0f, 1.0f).SetId(8);
  To(z, 1.0f, 1.0f);
  EXPECT_EQ(mgr.ActiveCount(), 3);
  EXPECT_EQ(mgr.KillById(7), 1);
  EXPECT_EQ(mgr.ActiveCount(), 2);
  // True completes the two that are left, so y and z jump to 1. x was killed by id before any
  // frame ran and keeps its 0.
  EXPECT_EQ(mgr.KillAll(true), 2);
  EXPECT_EQ(y.v, 1.0f);
  EXPECT_EQ(z.v, 1.0f);
  EXPECT_EQ(x.v, 0.0f);
  EXPECT_EQ(mgr.ActiveCount(), 0);
}

TEST_F(TweenKill, PauseAndPlayByTarget) {
  int a = 0;
  Value x;
  To(x, 1.0f, 1.0f).SetTarget(&a);
  EXPECT_EQ(mgr.Pause(&a), 1);
  Step(0.5f);
  EXPECT_EQ(x.v, 0.0f);
  // A paused tween still belongs to its target, so IsTweening does not mean that it is moving.
  EXPECT_TRUE(mgr.IsTweening(&a));
  EXPECT_EQ(mgr.Play(&a), 1);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x.v, 0.5f);
}

TEST_F(TweenKill, StaleHandleToARecycledRecordIsHarmless) {
  Value x, y;
  Tween old = To(x, 1.0f, 1.0f);
  old.Kill();
  Step(0.1f);  // the record goes back to the pool at the end of the frame
  const std::size_t capacity = mgr.PoolCapacity();
  Tween fresh = To(y, 10.0f, 1.0f);
  EXPECT_EQ(mgr.PoolCapacity(), capacity);  // reused, not grown
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  // The two handles may share one record, yet they have to compare as different. That difference
  // is what keeps the calls below away from the new tween.
  EXPECT_FALSE(old == fresh);
  old.Kill(true);
  old.Complete();
  old.Pause();
  old.Restart();
  // Setters on a stale handle stay chainable and change nothing. If they reached the reused
  // record, fresh would get five loops and a two second delay and would not be at 10 after one
  // second.
  old.SetLoops(5).SetDelay(2.0f).SetEase(engine::Ease::InBack).OnComplete([&] { log.push_back("old"); });
  EXPECT_EQ(old.Elapsed(), 0.0f);
  EXPECT_EQ(old.Loops(), 0);
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_EQ(fresh.Loops(), 1);
  EXPECT_EQ(fresh.Delay(), 0.0f);
  Step(1.0f);
  EXPECT_EQ(y.v, 10.0f);
  EXPECT_TRUE(log.empty());
}

TEST_F(TweenKill, DefaultHandleIsInactive) {
  Tween t;
  EXPECT_FALSE(t.IsActive());
  t.Kill();
  t.SetEase(engine::Ease::Linear).SetLoops(2);
  EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TweenKill, ATweenCanKillItselfFromItsOwnCallback) {
  Value x;
  // The handle is declared first because the callback captures it by reference, and it is assigned
  // before the first frame can run the callback.
  Tween t;
  int kills = 0;
  t = To(x, 10.0f, 1.0f).OnUpdate([&] { t.Kill(); }).OnKill([&] { ++kills; });
  Step(0.25f);
  // The setter runs before OnUpdate, so this frame's value is already written when the tween kills
  // itself. OnKill runs once, even though the kill comes from inside the tween's own update.
  EXPECT_FLOAT_EQ(x.v, 2.5f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(kills, 1);
  Step(0.25f);
  EXPECT_FLOAT_EQ(x.v, 2.5f);
  EXPECT_EQ(kills, 1);
}

// Completing from inside the update must not let the outer update complete the tween a second
// time, so the log holds one complete and one kill.
TEST_F(TweenKill, ATweenCanCompleteItselfFromOnUpdate) {
  Value x;
  Tween t;
  t = Logged(*this, x, 10.0f, 1.0f, log, "t").OnUpdate([&] { t.Complete(); });
  Step(0.25f);
  EXPECT_EQ(x.v, 10.0f);
  const std::vector<std::string> expected = {"t.complete", "t.kill"};
  EXPECT_EQ(log, expected);
}

TEST_F(TweenKill, KillingTheTargetOfTweensBeingIteratedStopsThemThisFrame) {
  int target = 0;
  Value a, b, c;
  // Tweens update in creation order, so this callback runs before b has had its turn. The kill
  // must take effect within the same pass: a keeps the 5 it has just written, b is never set, and
  // c carries on.
  To(a, 10.0f, 1.0f).SetTarget(&target).OnUpdate([&] { mgr.Kill(&target); });
  To(b, 10.0f, 1.0f).SetTarget(&target);
  To(c, 10.0f, 1.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(a.v, 5.0f);
  EXPECT_EQ(b.sets, 0);  // killed before its turn
  EXPECT_FLOAT_EQ(c.v, 5.0f);
  EXPECT_EQ(mgr.ActiveCount(), 1);
}

// The first tween has already been updated to 5 when the second kills it. Removing it must not
// make the loop skip or repeat the second, which goes on to its end.
TEST_F(TweenKill, KillingAnEarlierTweenFromALaterOnesCallbackIsSafe) {
  Value a, b;
  Tween first = To(a, 10.0f, 1.0f);
  To(b, 10.0f, 1.0f).OnUpdate([&] { first.Kill(); });
  Step(0.5f);
  EXPECT_FALSE(first.IsActive());
  Step(0.5f);
  EXPECT_FLOAT_EQ(a.v, 5.0f);
  EXPECT_EQ(b.v, 10.0f);
}

TEST_F(TweenKill, TweensCreatedInOnCompleteStartOnTheNextFrame) {
  Value x, y;
  Tween second;
  To(x, 1.0f, 0.5f).OnComplete([&] {
    second = To(y, 10.0f, 1.0f);
    log.push_back("created");
  });
  Step(0.5f);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_TRUE(second.IsActive());
  EXPECT_EQ(y.sets, 0);  // not advanced in the frame that made it
  Step(0.5f);
  EXPECT_FLOAT_EQ(y.v, 5.0f);
}

// The callback kills its own tween along with those still waiting for their turn, so the running
// pass must stop without setting y.
TEST_F(TweenKill, KillAllFromInsideACallback) {
  Value x, y, z;
  To(x, 1.0f, 1.0f).OnUpdate([&] { mgr.KillAll(); });
  To(y, 1.0f, 1.0f);
  To(z, 1.0f, 1.0f);
  Step(0.5f);
  EXPECT_EQ(mgr.ActiveCount(), 0);
  EXPECT_EQ(y.sets, 0);
}

// A restart inside OnComplete has to cancel the kill that normally follows completion. Three steps
// of a full duration give three completions, and the last one does not restart, so the tween ends.
TEST_F(TweenKill, RestartFromOnCompleteKeepsTheTweenAlive) {
  Value x;
  Tween t;
  int completes = 0;
  t = To(x, 1.0f, 0.5f).OnComplete([&] {
    if (++completes < 3) t.Restart();
  });
  Step(0.5f, 3);
  EXPECT_EQ(completes, 3);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenKill, ReplacingItsOwnCallbackFromInsideIsSafe) {
  Value x;
  Tween t;
  int first = 0, second = 0;
  t = To(x, 1.0f, 1.0f).OnUpdate([&] {
    ++first;
    // This replaces the function that is running at this moment, so the old one has to stay alive
    // until it returns. The new one takes over from the next frame: one call to the first, two to
    // the second.
    t.OnUpdate([&] { ++second; });
  });
  Step(0.25f, 3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

struct Ship : engine::Object {};

// A linked tween checks its object before doing any work. After the delete, the next frame must
// end it without calling the setter, which could also touch the dead object.
TEST_F(TweenKill, LinkedTweenDiesSilentlyWithItsObject) {
  auto* ship = new Ship();
  Value x;
  Tween t = Logged(*this, x, 10.0f, 1.0f, log, "t").SetLink(engine::Ref<engine::Object>(ship));
  Step(0.25f);
  EXPECT_TRUE(t.IsActive());
  delete ship;
  const int sets = x.sets;
  Step(0.25f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(x.sets, sets);
  EXPECT_TRUE(log.empty());  // neither OnComplete nor OnKill: they would see a dead object
}

// Here the dead link is met by a call on the target instead of a frame. Complete must drop the
// tween without writing the end value or running callbacks, although the target still matches.
TEST_F(TweenKill, LinkedTweenIsNotCompletedByTargetOnceItsObjectIsGone) {
  int target = 0;
  auto* ship = new Ship();
  Value x;
  Logged(*this, x, 10.0f, 1.0f, log, "t").SetTarget(&target).SetLink(ship);
  delete ship;
  mgr.Complete(&target);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(x.v, 0.0f);
  EXPECT_EQ(mgr.ActiveCount(), 0);
}

TEST_F(TweenKill, ExceptionInACallbackIsLoggedAndTheTweenGoesOn) {
  Value x;
  // Clears earlier messages, so the match below can come only from this test.
  engine::Log::ClearRecent();
  Tween t = To(x, 1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("boom"); });
  Step(0.5f);
  EXPECT_TRUE(engine::Log::RecentContains("boom"));
  EXPECT_TRUE(t.IsActive());
  Step(0.5f);
  EXPECT_EQ(x.v, 1.0f);
}

// Unlike a throwing callback, a throwing setter means the value cannot be written, so the tween is
// ended instead of failing again on later frames. The other tween in the same frame is not
// affected.
TEST_F(TweenKill, ExceptionInASetterKillsTheTween) {
  engine::Log::ClearRecent();
  Value y;
  Tween t = mgr.To([] { return 0.0f; }, [](float) { throw std::runtime_error("bad setter"); }, 1.0f, 1.0f);
  Tween u = To(y, 1.0f, 1.0f);
  Step(0.5f);
  EXPECT_TRUE(engine::Log::RecentContains("bad setter"));
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(u.IsActive());
}

TEST_F(TweenKill, PoolIsReusedOnceWarm) {
  Value x;
  // A first batch of 200 grows the pool to the size needed. The following ten rounds create 2000
  // more tweens and must fit in the same records, which works only if finished ones are returned.
  for (int i = 0; i < 200; ++i) To(x, 1.0f, 0.1f);
  Step(0.1f);
  Step(0.1f);
  const std::size_t capacity = mgr.PoolCapacity();
  for (int round = 0; round < 10; ++round) {
    // The callback changes nothing. It is there so that reused records also take in and release a
    // captured function.
    for (int i = 0; i < 200; ++i) To(x, 1.0f, 0.1f).OnComplete([&x] { x.sets += 0; });
    Step(0.1f);
    Step(0.1f);
  }
  EXPECT_EQ(mgr.PoolCapacity(), capacity);
  EXPECT_EQ(mgr.ActiveCount(), 0);
}

// Records made ready for sequences serve sequences first; tweens take them only once the
// plain records are gone, so a full pool of either kind, or a mix, never grows it.
TEST_F(TweenKill, ReservedSequenceRecordsServeEitherKindBeforeThePoolGrows) {
  mgr.ReserveSequences(16);
  const std::size_t capacity = mgr.PoolCapacity();
  ASSERT_GE(capacity, 16u);
  EXPECT_EQ(mgr.PoolFree(), capacity);
  Value x;
  int fired = 0;
  // Says how many of the pool's records go to sequences in one run; plain tweens fill the rest.
  struct Mix {
    const char* name;
    std::size_t sequences;
  };
  // The last mix asks for 40 sequences where 16 were reserved, so sequences must also be able to
  // take plain records. The middle one has tweens use up the reserved ones.
  const Mix mixes[] = {{"reserved sequences and tweens", 16}, {"tweens only", 0}, {"more sequences", 40}};
  for (const Mix& m : mixes) {
    SCOPED_TRACE(m.name);
    fired = 0;
    for (std::size_t i = 0; i < m.sequences; ++i)
      mgr.NewSequence().AppendInterval(0.05f).AppendCallback([&fired] { ++fired; });
    for (std::size_t i = m.sequences; i < capacity; ++i) To(x, 1.0f, 0.05f);
    // Sequences and tweens together number exactly the capacity, so no free record may remain. It
    // also shows that an interval and a callback inside a sequence take no record of their own.
    EXPECT_EQ(mgr.PoolFree(), 0u);
    Step(0.1f);
    Step(0.1f);
    EXPECT_EQ(fired, static_cast<int>(m.sequences));
    EXPECT_EQ(mgr.ActiveCount(), 0);
    EXPECT_EQ(mgr.PoolCapacity(), capacity);
    EXPECT_EQ(mgr.PoolFree(), capacity);
  }
}

// No frame runs here, so killed records cannot wait for the end of one to be returned. A thousand
// create and kill pairs must be served by at most 128 records.
TEST_F(TweenKill, KillingManyTweensOutsideAFrameDoesNotGrowThePoolForever) {
  Value x;
  for (int i = 0; i < 1000; ++i) To(x, 1.0f, 1.0f).Kill();
  EXPECT_LE(mgr.PoolCapacity(), 128u);
}

TEST(SmallFunction, TypicalCapturesStayInline) {
  auto* ship = new Ship();
  engine::Ref<engine::Object> ref(ship);
  float f = 1.0f;
  int* p = nullptr;
  // A typical callback holds an object reference, a pointer and a number. Keeping these inside the
  // callback avoids a heap allocation for each one set.
  engine::TweenCallback cb([ref, p, f] { (void)ref, (void)p, (void)f; });
  EXPECT_TRUE(cb.IsInline());
  std::function<void()> fn = [] {};
  engine::TweenCallback fromStd(fn);
  EXPECT_TRUE(fromStd.IsInline());
  // An empty std::function must give an empty callback. Wrapping it as something callable would
  // hide that and throw when called.
  engine::TweenCallback empty(std::function<void()>{});
  EXPECT_FALSE(static_cast<bool>(empty));
  char big[128] = {};
  engine::TweenCallback onHeap([big] { (void)big; });
  EXPECT_TRUE(static_cast<bool>(onHeap));
  EXPECT_FALSE(onHeap.IsInline());
  // Moving hands over the heap-held function and leaves the source empty. The call below checks
  // that the moved one still works.
  engine::TweenCallback moved = std::move(onHeap);
  EXPECT_FALSE(static_cast<bool>(onHeap));
  moved();
  delete ship;
}

}  // namespace
