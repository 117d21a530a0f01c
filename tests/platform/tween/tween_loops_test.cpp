/*
 * Drives looping tweens by hand and checks their values, callbacks and handle state. Nothing here
 * waits on a real clock: time moves only when the manager gets OnFrame, directly or through Step,
 * so each expected value follows from the summed frame times. The fixture's To sets a linear ease,
 * which keeps that arithmetic simple.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tween_test_util.hpp"

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using tween_test::TweenTest;

namespace {

using TweenLoops = TweenTest;

// Samples `v` after each frame, so the first entry is the value after one `dt`, not the start
// value.
std::vector<float> Path(TweenTest& t, float& v, float dt, int frames) {
  std::vector<float> out;
  for (int i = 0; i < frames; ++i) {
    t.mgr.OnFrame(dt, dt);
    out.push_back(v);
  }
  return out;
}

TEST_F(TweenLoops, YoyoGoesThereAndBackOverTwoLoops) {
  Value x;
  int steps = 0;
  Tween t = To(x, 10.0f, 1.0f).SetLoops(2, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  // Eight frames of 0.25 s fill two 1 s loops exactly. 0.25 and the expected values are exact in
  // binary, so the vectors can be compared with plain equality.
  const std::vector<float> path = Path(*this, x.v, 0.25f, 8);
  const std::vector<float> expected = {2.5f, 5.0f, 7.5f, 10.0f, 7.5f, 5.0f, 2.5f, 0.0f};
  EXPECT_EQ(path, expected);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenLoops, YoyoMirrorsTheEaseInTime) {
  Value x;
  // Calls the manager directly because the fixture's To would replace the default ease with
  // Linear.
  mgr.To([&] { return x.v; }, [&](float v) { x.v = v; }, 1.0f, 1.0f).SetLoops(2, LoopType::Yoyo);  // OutQuad
  Step(0.25f);
  EXPECT_FLOAT_EQ(x.v, engine::Evaluate(Ease::OutQuad, 0.25f));
  Step(1.0f);  // 0.25 into the way back
  // On the way back the ease is read at 1 - 0.25 = 0.75, which gives 0.9375. Easing the return
  // trip afresh would give 1 - 0.4375 = 0.5625 instead.
  EXPECT_FLOAT_EQ(x.v, engine::Evaluate(Ease::OutQuad, 0.75f));
}

TEST_F(TweenLoops, RestartJumpsBackToTheStart) {
  Value x;
  std::vector<float> atStep;
  To(x, 10.0f, 1.0f).SetLoops(3, LoopType::Restart).OnStepComplete([&] { atStep.push_back(x.v); });
  Step(0.5f);
  EXPECT_FLOAT_EQ(x.v, 5.0f);
  Step(0.75f);  // 0.25 into the second loop
  EXPECT_FLOAT_EQ(x.v, 2.5f);
  // The total is now 3 s, the exact end of the third loop, so the value stays at the end instead
  // of jumping back.
  Step(1.75f);
  EXPECT_EQ(x.v, 10.0f);
  // The callback sees the end value of the loop that just finished, even when the same frame
  // already runs on into the next loop.
  const std::vector<float> expected = {10.0f, 10.0f, 10.0f};
  EXPECT_EQ(atStep, expected);
}

TEST_F(TweenLoops, IncrementalContinuesFromTheLastEnd) {
  Value x{1.0f};
  To(x, 3.0f, 1.0f).SetLoops(3, LoopType::Incremental);
  // Each loop adds 3 - 1 = 2. Halfway through the second loop, from 3 to 5, the value is 4, and
  // after three loops it is 1 + 3 * 2 = 7.
  Step(1.5f);
  EXPECT_FLOAT_EQ(x.v, 4.0f);
  Step(1.5f);
  EXPECT_FLOAT_EQ(x.v, 7.0f);
}

TEST_F(TweenLoops, InfiniteLoopsKeepRunning) {
  Value x;
  int steps = 0;
  Tween t = To(x, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  Step(0.125f, 400);  // 50 s
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(steps, 100);
  EXPECT_EQ(t.CompletedLoops(), 100);
  Step(0.125f);
  // 100 finished loops is an even number, so the tween runs forwards again: 0.125 s of a 0.5 s
  // loop is 0.25.
  EXPECT_FLOAT_EQ(x.v, 0.25f);
  Step(10000.0f);  // a huge frame jumps ahead and keeps the direction right
  EXPECT_TRUE(t.IsActive());
  Step(0.125f);
  EXPECT_GE(x.v, 0.0f);
  EXPECT_LE(x.v, 1.0f);
}

TEST_F(TweenLoops, OneBigFrameRunsEveryStepCompleteAndEndsExactly) {
  Value x;
  std::vector<float> atStep;
  bool complete = false;
  To(x, 2.0f, 0.1f)
      .SetLoops(5, LoopType::Yoyo)
      .OnStepComplete([&] { atStep.push_back(x.v); })
      .OnComplete([&] { complete = true; });
  // Five loops last only 0.5 s, so this one frame passes every loop end. An odd loop count leaves
  // a yoyo at its end value.
  Step(5.0f);
  const std::vector<float> expected = {2.0f, 0.0f, 2.0f, 0.0f, 2.0f};
  EXPECT_EQ(atStep, expected);
  EXPECT_TRUE(complete);
  EXPECT_EQ(x.v, 2.0f);
}

TEST_F(TweenLoops, CompletingAnInfiniteLoopEndsAtTheEndOfTheCurrentLoop) {
  Value x;
  std::vector<std::string> calls;
  Tween t = To(x, 10.0f, 1.0f)
                .SetLoops(-1, LoopType::Yoyo)
                .OnComplete([&] { calls.push_back("complete"); })
                .OnKill([&] { calls.push_back("kill"); });
  Step(1.5f);  // half way back in the second loop
  EXPECT_FLOAT_EQ(x.v, 5.0f);
  t.Complete();
  EXPECT_EQ(x.v, 0.0f);  // the end of a backwards loop is the start value
  const std::vector<std::string> expected = {"complete", "kill"};
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(t.IsActive());

  Value y;
  Tween u = To(y, 10.0f, 1.0f).SetLoops(-1, LoopType::Restart);
  Step(2.25f);
  // Kill(true) completes before killing. The third loop is a quarter done, and a Restart loop ends
  // at 10.
  u.Kill(true);
  EXPECT_EQ(y.v, 10.0f);
}

TEST_F(TweenLoops, RestartAfterLoopsStartsAgainFromTheFirstLoop) {
  Value x;
  Tween t = To(x, 10.0f, 1.0f).SetLoops(2, LoopType::Yoyo);
  Step(1.5f);
  EXPECT_FLOAT_EQ(x.v, 5.0f);
  t.Restart();
  EXPECT_EQ(x.v, 0.0f);
  EXPECT_EQ(t.CompletedLoops(), 0);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x.v, 5.0f);
  // 1.25 s after the restart the tween is 0.25 into the way back, so 10 - 2.5 = 7.5.
  Step(0.75f);
  EXPECT_FLOAT_EQ(x.v, 7.5f);
}

TEST_F(TweenLoops, LoopsAreFixedOnceTheTweenHasStarted) {
  Value x;
  Tween t = To(x, 1.0f, 1.0f);
  Step(0.5f);
  // The tween is already running, so this call changes nothing: it still ends after 1 s in total.
  t.SetLoops(3);
  EXPECT_EQ(t.Loops(), 1);
  Step(0.5f);
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
