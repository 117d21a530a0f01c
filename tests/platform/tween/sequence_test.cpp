/*
 * Builds timelines from tweens, callbacks and gaps, advances them by chosen frame lengths and
 * checks values, durations and the order of events. A sequence is assembled before its first step;
 * after that it is locked, and the tweens it took in are controlled through it. Value objects show
 * where a tween has got to and how often it was written, while the shared log keeps the order of
 * callbacks. Expected midpoints assume straight-line motion: a quarter of the way from 0 to 10 is
 * 2.5.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tween_test_util.hpp"

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using tween_test::TweenTest;

namespace {

using SequenceTest = TweenTest;

TEST_F(SequenceTest, InsertTimesPlaceChildrenOnTheTimeline) {
  Value a, b;
  Sequence s = mgr.NewSequence();
  s.Insert(0.5f, To(a, 10.0f, 1.0f));
  s.Append(To(b, 10.0f, 0.5f));  // after the end, 1.5
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  Step(0.25f);
  // Counting writes is stricter than reading the value: a child whose time has not come must not
  // be written at all, not even with its start value.
  EXPECT_EQ(a.sets, 0);
  Step(0.5f);  // 0.75
  EXPECT_FLOAT_EQ(a.v, 2.5f);
  Step(0.75f);  // 1.5
  EXPECT_EQ(a.v, 10.0f);
  EXPECT_FLOAT_EQ(b.v, 0.0f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(b.v, 5.0f);
  Step(0.25f);
  EXPECT_EQ(b.v, 10.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweensBelongToTheSequence) {
  Value a;
  Tween t = To(a, 10.0f, 1.0f);
  Sequence s = mgr.NewSequence().Append(t);
  // The nested tween no longer counts by itself; the sequence stands for both.
  EXPECT_EQ(mgr.ActiveCount(), 1);
  EXPECT_TRUE(t.IsNested());
  t.Pause();  // ignored: only the sequence can be paused
  t.Kill();   // ignored as well
  EXPECT_TRUE(t.IsActive());
  s.Pause();
  Step(0.5f);
  EXPECT_EQ(a.sets, 0);
  s.Play();
  Step(0.5f);
  EXPECT_FLOAT_EQ(a.v, 5.0f);
}

// The timeline: a from 0 to 1, b from 1 to 2, c from 0.2 to 2.2, callbacks at 0.5 and 2. A single
// long frame must still show each callback the values of its own moment. At 0.5, c has run 0.3 of
// its 2 s, which is 0.15; at 2 it has run 1.8, which is 0.9.
TEST_F(SequenceTest, BigFrameRunsEverythingInTimeOrderAtExactValues) {
  Value a, b, c;
  Sequence s = mgr.NewSequence();
  // The number of writes to b goes into the log entry; the expected 0 proves b was not touched
  // before a had completed.
  s.Append(To(a, 1.0f, 1.0f).OnComplete([&] { log.push_back("a.complete@" + std::to_string(b.sets)); }));
  s.InsertCallback(0.5f, [&] {
    log.push_back("cb0.5");
    EXPECT_FLOAT_EQ(a.v, 0.5f);
    EXPECT_FLOAT_EQ(c.v, 0.15f);
  });
  s.Append(To(b, 1.0f, 1.0f).OnStart([&] { log.push_back("b.start"); }).OnComplete([&] {
    log.push_back("b.complete");
  }));
  s.AppendCallback([&] {
    log.push_back("cb2");
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_EQ(b.v, 1.0f);
    EXPECT_FLOAT_EQ(c.v, 0.9f);
  });
  s.Insert(0.2f, To(c, 1.0f, 2.0f).OnStart([&] { log.push_back("c.start"); }).OnComplete([&] {
    log.push_back("c.complete");
  }));
  s.OnComplete([&] { log.push_back("seq.complete"); });
  EXPECT_FLOAT_EQ(s.Duration(), 2.2f);

  Step(10.0f);  // one frame far past the end
  // b ends at 2.0 together with the appended callback; b was added first, so it goes first.
  const std::vector<std::string> expected = {"c.start",    "cb0.5", "a.complete@0", "b.start",
                                             "b.complete", "cb2",   "c.complete",   "seq.complete"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(a.v, 1.0f);
  EXPECT_EQ(b.v, 1.0f);
  EXPECT_EQ(c.v, 1.0f);
}

TEST_F(SequenceTest, CallbackFiresOnTheFrameThatPassesItsTime) {
  int fired = 0;
  // The callback lies inside the gap and adds no length. The second frame goes from 0.3 to 0.6 and
  // so passes it; the third must not fire it again.
  mgr.NewSequence().AppendInterval(1.0f).InsertCallback(0.5f, [&] { ++fired; });
  Step(0.3f);
  EXPECT_EQ(fired, 0);
  Step(0.3f);
  EXPECT_EQ(fired, 1);
  Step(0.3f);
  EXPECT_EQ(fired, 1);
}

TEST_F(SequenceTest, CallbacksAtZeroFireOnTheFirstUpdate) {
  Sequence s = mgr.NewSequence();
  s.AppendCallback([&] { log.push_back("first"); });
  // Both callbacks sit at time 0, so their order comes from the prepend and not from the order of
  // the calls.
  s.PrependCallback([&] { log.push_back("prepended"); });
  s.AppendInterval(1.0f);
  EXPECT_TRUE(log.empty());
  Step(0.01f);
  const std::vector<std::string> expected = {"prepended", "first"};
  EXPECT_EQ(log, expected);
}

TEST_F(SequenceTest, JoinStartsWithThePreviousAppend) {
  Value a, b, c;
  Sequence s = mgr.NewSequence();
  // b runs from 1 to 2 and c from 1 to 1.5, so joining c does not lengthen the sequence. At 1.25 b
  // is a quarter through and c half.
  s.Append(To(a, 1.0f, 1.0f)).Append(To(b, 1.0f, 1.0f)).Join(To(c, 1.0f, 0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  Step(1.25f);
  EXPECT_FLOAT_EQ(b.v, 0.25f);
  EXPECT_FLOAT_EQ(c.v, 0.5f);
}

TEST_F(SequenceTest, PrependAndIntervalsShiftTheTimeline) {
  Value a, b;
  Sequence s = mgr.NewSequence();
  s.Append(To(a, 1.0f, 1.0f));
  s.PrependInterval(0.5f);
  // Each prepend pushes what is already there to the right: a moves from 0 to 0.5, then to 1.0,
  // and b takes 0 to 0.5. With the trailing gap the end is at 2.25.
  s.Prepend(To(b, 1.0f, 0.5f));
  s.AppendInterval(0.25f);
  EXPECT_FLOAT_EQ(s.Duration(), 2.25f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(b.v, 0.5f);
  EXPECT_EQ(a.sets, 0);
  Step(1.25f);  // 1.5: a starts at 1.0
  EXPECT_FLOAT_EQ(a.v, 0.5f);
  Step(0.5f);
  EXPECT_EQ(a.v, 1.0f);
  EXPECT_TRUE(s.IsActive());  // the trailing interval
  Step(0.25f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweenDelayMovesItsInsertionTime) {
  Value a;
  // The delay becomes part of the timeline: the tween runs from 0.5 to 1.5.
  Sequence s = mgr.NewSequence().Append(To(a, 1.0f, 1.0f).SetDelay(0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  Step(1.0f);
  EXPECT_FLOAT_EQ(a.v, 0.5f);
}

TEST_F(SequenceTest, ChildrenReadTheirStartWhenTheSequenceReachesThem) {
  Value x;
  Sequence s = mgr.NewSequence();
  // Both children drive the same value. Had the second read its start when it was created, it
  // would run from 0 and be at 2 instead of 7 after 1.5 s.
  s.Append(To(x, 10.0f, 1.0f)).Append(To(x, 4.0f, 1.0f));
  Step(1.5f);
  EXPECT_FLOAT_EQ(x.v, 7.0f);  // second child started from 10
  Step(0.5f);
  EXPECT_EQ(x.v, 4.0f);
}

TEST_F(SequenceTest, NestedSequencesKeepCallbacksInTimeOrder) {
  Sequence inner1 =
      mgr.NewSequence().AppendInterval(2.0f).InsertCallback(1.5f, [&] { log.push_back("in1@1.5"); });
  Sequence inner2 =
      mgr.NewSequence().AppendInterval(2.0f).InsertCallback(1.0f, [&] { log.push_back("in2@1.0"); });
  Sequence outer = mgr.NewSequence();
  outer.Insert(0.0f, inner1).Insert(0.0f, inner2);
  outer.InsertCallback(0.5f, [&] { log.push_back("out@0.5"); });
  outer.InsertCallback(1.2f, [&] { log.push_back("out@1.2"); });
  outer.InsertCallback(2.0f, [&] { log.push_back("out@2.0"); });
  Step(5.0f);
  const std::vector<std::string> expected = {"out@0.5", "in2@1.0", "out@1.2", "in1@1.5", "out@2.0"};
  EXPECT_EQ(log, expected);
}

TEST_F(SequenceTest, NestedLoopsInsideASequence) {
  Value a;
  std::vector<float> steps;
  Sequence s = mgr.NewSequence();
  // The passes end at 0.5, 1.0 and 1.5 s with values 1, 0 and 1. The marker -1 at 0.75 falls
  // inside the second pass, so it comes between the first two.
  s.Append(To(a, 1.0f, 0.5f).SetLoops(3, LoopType::Yoyo).OnStepComplete([&] { steps.push_back(a.v); }));
  s.InsertCallback(0.75f, [&] { steps.push_back(-1.0f); });
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  Step(3.0f);
  const std::vector<float> expected = {1.0f, -1.0f, 0.0f, 1.0f};
  EXPECT_EQ(steps, expected);
}

TEST_F(SequenceTest, YoyoSequencePlaysBackwards) {
  Value a, b;
  Sequence s = mgr.NewSequence();
  s.Append(To(a, 10.0f, 1.0f)).Append(To(b, 10.0f, 1.0f));
  // 2 s forwards and 2 s back, 4 s in total; after t seconds of the way back the timeline stands
  // at 2 - t.
  s.SetLoops(2, LoopType::Yoyo);
  Step(1.5f);
  EXPECT_EQ(a.v, 10.0f);
  EXPECT_FLOAT_EQ(b.v, 5.0f);
  Step(1.0f);  // 0.5 into the way back: the timeline is at 1.5 again
  EXPECT_EQ(a.v, 10.0f);
  EXPECT_FLOAT_EQ(b.v, 5.0f);
  Step(1.0f);  // timeline at 0.5
  EXPECT_FLOAT_EQ(a.v, 5.0f);
  EXPECT_EQ(b.v, 0.0f);
  Step(0.5f);
  EXPECT_EQ(a.v, 0.0f);
  EXPECT_EQ(b.v, 0.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartLoopsRewindChildrenAndRunCallbacksAgain) {
  Value a, b;
  int atZero = 0, atEnd = 0;
  Sequence s = mgr.NewSequence();
  s.AppendCallback([&] { ++atZero; });
  s.Append(To(a, 10.0f, 1.0f)).Append(To(b, 10.0f, 1.0f));
  s.AppendCallback([&] { ++atEnd; });
  s.SetLoops(3, LoopType::Restart);
  // One full pass of 2 s plus 0.5 s of the next: a is halfway again, b is back at its start, and
  // the callback at zero has run for both passes.
  Step(2.5f);
  EXPECT_FLOAT_EQ(a.v, 5.0f);
  EXPECT_EQ(b.v, 0.0f);
  EXPECT_EQ(atZero, 2);
  EXPECT_EQ(atEnd, 1);
  // The rest of the second pass and the whole third fit in this frame, and neither may lose its
  // callbacks.
  Step(10.0f);
  EXPECT_EQ(atZero, 3);
  EXPECT_EQ(atEnd, 3);
  EXPECT_EQ(a.v, 10.0f);
  EXPECT_EQ(b.v, 10.0f);
}

TEST_F(SequenceTest, InfiniteSequenceKeepsLooping) {
  Value a;
  int loops = 0;
  Sequence s = mgr.NewSequence();
  // The parts add up to 1.1 s, which binary floats cannot hold exactly. 30 / 1.1 is about 27.3
  // loops, so the range below leaves room for accumulated rounding.
  s.Append(To(a, 1.1f, 0.5f)).AppendInterval(0.5f).AppendInterval(0.1f);
  s.SetLoops(-1).OnStepComplete([&] { ++loops; });
  Step(0.05f, 600);  // 30 s of 1.1 s loops
  EXPECT_TRUE(s.IsActive());
  EXPECT_GE(loops, 26);
  EXPECT_LE(loops, 28);
}

TEST_F(SequenceTest, KillingASequenceKillsItsChildren) {
  Value a, b;
  Tween ta = To(a, 1.0f, 1.0f).OnKill([&] { log.push_back("a.kill"); });
  Tween tb = To(b, 1.0f, 1.0f).OnKill([&] { log.push_back("b.kill"); });
  Sequence s = mgr.NewSequence().Append(ta).Append(tb).OnKill([&] { log.push_back("seq.kill"); });
  Step(0.5f);
  s.Kill();
  // The sequence reports first, then its children in the order they were appended.
  const std::vector<std::string> expected = {"seq.kill", "a.kill", "b.kill"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(tb.IsActive());
  Step(1.0f);
  // Killing leaves values where they were; it does not jump to the end as completing does.
  EXPECT_FLOAT_EQ(a.v, 0.5f);
  EXPECT_EQ(b.sets, 0);
}

TEST_F(SequenceTest, CompletingASequenceRunsEverythingLeftInOrder) {
  Value a, b;
  Sequence s = mgr.NewSequence();
  s.Append(To(a, 1.0f, 1.0f)).AppendCallback([&] { log.push_back("middle"); }).Append(To(b, 1.0f, 1.0f));
  s.OnComplete([&] { log.push_back("complete"); }).OnKill([&] { log.push_back("kill"); });
  Step(0.5f);
  // Completing at 0.5 plays the remaining 1.5 s at once, including the callback between the
  // tweens, and ends with the kill callback.
  s.Complete();
  EXPECT_EQ(a.v, 1.0f);
  EXPECT_EQ(b.v, 1.0f);
  const std::vector<std::string> expected = {"middle", "complete", "kill"};
  EXPECT_EQ(log, expected);
}

TEST_F(SequenceTest, SequencesAreKilledByTheirOwnTarget) {
  int owner = 0;
  Value a;
  Tween t = To(a, 1.0f, 1.0f).SetTarget(&a);
  Sequence s = mgr.NewSequence().Append(t).SetTarget(&owner);
  EXPECT_FALSE(mgr.IsTweening(&a));  // nested tweens are reached through their sequence
  // Returns how many were killed: the target of a nested tween matches nothing.
  EXPECT_EQ(mgr.Kill(&a), 0);
  EXPECT_TRUE(mgr.IsTweening(&owner));
  EXPECT_EQ(mgr.Complete(&owner), 1);
  EXPECT_EQ(a.v, 1.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, LockedOnceStarted) {
  Value a, b;
  Sequence s = mgr.NewSequence().Append(To(a, 1.0f, 1.0f));
  Step(0.1f);
  Tween late = To(b, 1.0f, 1.0f);
  // The first step has locked the sequence, so all three calls are ignored. Otherwise the length
  // would grow from 1 to 5 s.
  s.Append(late).AppendInterval(3.0f).AppendCallback([] {});
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  EXPECT_FALSE(late.IsNested());
  Step(0.5f);
  EXPECT_FLOAT_EQ(b.v, 0.5f);  // it plays on its own
}

TEST_F(SequenceTest, RejectsStartedDeadOrSelfTweens) {
  Value a, b;
  Tween started = To(a, 1.0f, 1.0f);
  Step(0.1f);
  Tween dead = To(b, 1.0f, 1.0f);
  dead.Kill();
  Sequence s = mgr.NewSequence();
  // A running tween, a killed one and the sequence itself are each ignored, so the length stays 0.
  s.Append(started).Append(dead).Append(s);
  EXPECT_EQ(s.Duration(), 0.0f);
  Sequence inner = mgr.NewSequence().AppendInterval(1.0f);
  Sequence outer = mgr.NewSequence().Append(inner);
  // Accepting this would make each sequence contain the other, a cycle without an end.
  inner.Append(outer);  // inner is nested now: ignored
  EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
}

TEST_F(SequenceTest, InfiniteNestedLoopsCountAsOne) {
  Value a;
  // An endless child would give the sequence no finite length, so it is counted as a single pass
  // of 1 s.
  Sequence s = mgr.NewSequence().Append(To(a, 1.0f, 1.0f).SetLoops(-1));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Step(1.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DelayTimeScaleAndUnscaledUpdate) {
  Value a, b;
  Sequence s1 = mgr.NewSequence().Append(To(a, 1.0f, 1.0f)).SetDelay(0.5f);
  Sequence s2 = mgr.NewSequence().Append(To(b, 1.0f, 1.0f)).SetUpdate(true);
  // One real second with time scaled to 0: the unscaled sequence finishes, while the other does
  // not even use up its delay.
  Step(0.25f, 4, 0.0f);
  EXPECT_EQ(a.sets, 0);
  EXPECT_EQ(b.v, 1.0f);
  // One scaled second: 0.5 s of delay, then half of the tween.
  Step(0.25f, 4);
  EXPECT_FLOAT_EQ(a.v, 0.5f);
  EXPECT_TRUE(s1.IsActive());
  EXPECT_FALSE(s2.IsActive());
}

TEST_F(SequenceTest, RestartingASequenceRewindsEverything) {
  Value a, b;
  int starts = 0;
  Sequence s = mgr.NewSequence();
  s.Append(To(a, 10.0f, 1.0f).OnStart([&] { ++starts; })).Append(To(b, 10.0f, 1.0f));
  Step(1.5f);
  // The children are written back to their starts right away, before the next step, and their
  // start callbacks are due again.
  s.Restart();
  EXPECT_EQ(a.v, 0.0f);
  EXPECT_EQ(b.v, 0.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(a.v, 5.0f);
  EXPECT_EQ(starts, 2);
}

TEST_F(SequenceTest, KillingTheSequenceFromItsOwnCallback) {
  Value a, b;
  Sequence s;
  s = mgr.NewSequence();
  s.Append(To(a, 1.0f, 1.0f)).AppendCallback([&] { s.Kill(); }).Append(To(b, 1.0f, 1.0f));
  s.OnComplete([&] { log.push_back("complete"); });
  // The frame reaches far beyond the callback at 1 s, so the kill must also stop the rest of this
  // same frame: b is not written and no completion is reported.
  Step(5.0f);
  EXPECT_EQ(a.v, 1.0f);
  EXPECT_EQ(b.sets, 0);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CompletingTheSequenceFromANestedCallback) {
  Value a, b;
  Sequence s;
  s = mgr.NewSequence();
  // Complete is called while the sequence is still being advanced. What is left must then run
  // once, without a second "cb" or "complete" when the outer step resumes.
  s.Append(To(a, 1.0f, 1.0f).OnComplete([&] { s.Complete(); }));
  s.AppendCallback([&] { log.push_back("cb"); });
  s.Append(To(b, 1.0f, 1.0f));
  s.OnComplete([&] { log.push_back("complete"); });
  Step(1.0f);
  EXPECT_EQ(b.v, 1.0f);
  const std::vector<std::string> expected = {"cb", "complete"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DelayedCallsAndEmptySequences) {
  int calls = 0;
  // A sequence with nothing in it has no length and completes on the first frame.
  Sequence empty = mgr.NewSequence().OnComplete([&] { ++calls; });
  Step(0.01f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(empty.IsActive());
  mgr.NewSequence().Append(mgr.DelayedCall(0.5f, [&] { ++calls; }));
  Step(0.25f);
  EXPECT_EQ(calls, 1);
  Step(0.25f);
  EXPECT_EQ(calls, 2);
}

TEST_F(SequenceTest, CoinBurstPattern) {
  // n coins, coin k inserted at k * (0.5 / n) with a move and a scale that join, then a callback.
  constexpr int n = 5;
  Value pos[n], scale[n];
  int arrived = 0;
  bool done = false;
  Sequence s = mgr.NewSequence();
  for (int k = 0; k < n; ++k) {
    // With n = 5 the coins start 0.1 s apart, at 0 to 0.4, and each takes 0.5 s: the first arrives
    // at 0.5 and the last at 0.9.
    const float at = static_cast<float>(k) * (0.5f / n);
    // k is captured by value because the loop variable is gone by the time the lambdas run; the
    // arrays are captured by reference.
    s.Insert(at, mgr.To([&, k] { return pos[k].v; }, [&, k](float v) { pos[k].v = v; }, 40.0f, 0.5f)
                     .SetEase(Ease::InQuad)
                     .OnComplete([&] { ++arrived; }));
    s.Insert(at, mgr.To([&, k] { return scale[k].v; }, [&, k](float v) { scale[k].v = v; }, 0.5f, 0.5f)
                     .SetEase(Ease::InQuad));
  }
  s.OnComplete([&] { done = true; });
  // 31 frames are about 0.52 s, just after the first arrival; the next 29 bring the total to 1 s.
  Step(1.0f / 60.0f, 31);
  EXPECT_GE(arrived, 1);
  Step(1.0f / 60.0f, 29);
  EXPECT_EQ(arrived, n);
  EXPECT_TRUE(done);
  for (int k = 0; k < n; ++k) {
    EXPECT_EQ(pos[k].v, 40.0f);
    EXPECT_EQ(scale[k].v, 0.5f);
  }
}

TEST_F(SequenceTest, NestedCallbacksFireOncePerPassAtAnyFrameRate) {
  for (float dt : {1.0f / 60.0f, 0.013f, 0.1f, 0.37f, 3.0f}) {
    int fires = 0;
    Sequence inner = mgr.NewSequence();
    inner.AppendInterval(0.7f);
    // The times 0 and 0.7 are the two ends of a pass, where the end of one loop meets the start of
    // the next and a callback could easily be lost or fired twice.
    for (float at : {0.0f, 0.11f, 0.3f, 0.7f}) inner.InsertCallback(at, [&] { ++fires; });
    inner.SetLoops(3, LoopType::Restart);
    Sequence outer =
        mgr.NewSequence().Insert(0.37f, inner).AppendInterval(0.03f).SetLoops(2, LoopType::Restart);
    // The limit keeps a sequence that does not finish from hanging the test. Two outer loops take
    // 2 * (0.37 + 2.1 + 0.03) = 5 s, and even 0.013 s frames reach 26 s within it.
    for (int i = 0; i < 2000 && outer.IsActive(); ++i) Step(dt);
    EXPECT_FALSE(outer.IsActive());
    // Four callbacks, three inner loops, two outer loops: 24, whatever the frame length.
    EXPECT_EQ(fires, 4 * 3 * 2) << "dt " << dt;
  }
}

TEST_F(SequenceTest, YoyoSequenceCallbacksFireWhenPassedEitherWay) {
  Sequence s = mgr.NewSequence().AppendInterval(1.0f);
  s.InsertCallback(0.25f, [&] { log.push_back("a"); }).InsertCallback(0.75f, [&] { log.push_back("b"); });
  s.SetLoops(2, LoopType::Yoyo);
  // 2.5 s cover both passes. On the way back 0.75 is passed at 1.25 s and 0.25 at 1.75 s, so the
  // order is reversed.
  Step(0.1f, 25);
  const std::vector<std::string> expected = {"a", "b", "b", "a"};
  EXPECT_EQ(log, expected);
}

}  // namespace
