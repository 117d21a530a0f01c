/*
 * Runs punches, shakes and delayed calls frame by frame and checks both the motion on the way and
 * the exact resting value. The manager reads a vector through a getter and writes it through a
 * setter, which also records each write in a path, so values between checks can be examined too.
 * The lambdas hold references to locals, so those must live until the tween has ended or is no
 * longer stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "tween_test_util.hpp"

using engine::Ease;
using engine::Tween;
using tween_test::TweenTest;

namespace {

using PunchShake = TweenTest;

struct Vec {
  glm::vec3 v{0.0f};
  std::vector<glm::vec3> path;
};

auto Getter(Vec& p) {
  return [&p] { return p.v; };
}
auto Setter(Vec& p) {
  // The capture is by reference: p must outlive the tween, and each write is kept even when
  // several happen in one test step.
  return [&p](glm::vec3 x) {
    p.v = x;
    p.path.push_back(x);
  };
}

TEST_F(PunchShake, PunchOscillatesAndReturnsExactlyToTheStart) {
  Vec p;
  // 0.1 has no exact binary form, so adding and subtracting offsets could leave a rounding error;
  // the exact comparison at the end rules that out.
  p.v = glm::vec3(1.5f, -2.25f, 0.1f);
  const glm::vec3 start = p.v;
  const glm::vec3 punch(0.0f, 1.1f, 0.0f);
  Tween t = mgr.Punch(Getter(p), Setter(p), punch, 0.3f, 10, 1.0f);
  bool above = false, below = false;
  // 30 frames of 1/60 s make 0.5 s, well past the 0.3 s punch.
  for (int i = 0; i < 30; ++i) {
    Step(1.0f / 60.0f);
    const glm::vec3 d = p.v - start;
    EXPECT_LE(glm::length(d), glm::length(punch) + 1e-5f);
    EXPECT_NEAR(d.x, 0.0f, 1e-6f);
    above |= d.y > 0.2f;
    below |= d.y < -0.05f;
  }
  EXPECT_TRUE(above);
  EXPECT_TRUE(below);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(p.v, start);
}

TEST_F(PunchShake, PunchWithoutElasticityNeverSwingsPastTheStart) {
  Vec p;
  mgr.Punch(Getter(p), Setter(p), glm::vec3(2.0f, 0.0f, 0.0f), 1.0f, 10, 0.0f);
  Step(0.01f, 120);
  // The whole path is checked, not just the last value, so a brief swing past zero is caught.
  for (const glm::vec3& x : p.path) EXPECT_GE(x.x, -1e-6f);
  EXPECT_EQ(p.v, glm::vec3(0.0f));
}

TEST_F(PunchShake, PunchFirstHeadsTowardsThePunch) {
  Vec p;
  mgr.Punch(Getter(p), Setter(p), glm::vec3(0.0f, 0.0f, 3.0f), 1.0f, 10);
  Step(0.02f);
  EXPECT_GT(p.v.z, 0.0f);
}

TEST_F(PunchShake, KilledWithCompletePunchEndsOnTheStart) {
  Vec p;
  p.v = glm::vec3(4.0f);
  Tween t = mgr.Punch(Getter(p), Setter(p), glm::vec3(1.0f), 0.5f);
  Step(0.1f);
  // Without this check the test would also pass for a punch that had not moved anything.
  EXPECT_NE(p.v, glm::vec3(4.0f));
  t.Kill(true);
  EXPECT_EQ(p.v, glm::vec3(4.0f));
}

TEST_F(PunchShake, ShakeStaysWithinItsStrengthAndEndsExactlyOnTheStart) {
  Vec p;
  p.v = glm::vec3(10.0f, 20.0f, 30.0f);
  const glm::vec3 start = p.v;
  Tween t = mgr.Shake(Getter(p), Setter(p), 1.0f, 5.0f, 10, 90.0f);
  float biggest = 0.0f;
  // 60 frames add up to 1 s only up to rounding; the extra one makes sure the shake has ended.
  for (int i = 0; i < 61; ++i) {
    Step(1.0f / 60.0f);
    const float d = glm::length(p.v - start);
    EXPECT_LE(d, 5.0f + 1e-4f);
    biggest = std::max(biggest, d);
  }
  // A lower bound as well, or a shake that hardly moves would satisfy the limit above.
  EXPECT_GT(biggest, 2.0f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(p.v, start);
}

TEST_F(PunchShake, ShakeFadesOut) {
  Vec p;
  mgr.Shake(Getter(p), Setter(p), 2.0f, 4.0f, 10, 90.0f, false, true);
  float early = 0.0f, late = 0.0f;
  for (int i = 0; i < 201; ++i) {  // 200 steps of 0.01f add up to a hair under 2
    Step(0.01f);
    const float d = glm::length(p.v);
    if (i < 50) early = std::max(early, d);
    // Frame index 160 is at 1.61 s, so this covers about the last fifth of the shake, against the
    // first 0.5 s above.
    if (i >= 160) late = std::max(late, d);
  }
  EXPECT_GT(early, 2.5f);
  EXPECT_LT(late, 1.5f);
  EXPECT_EQ(p.v, glm::vec3(0.0f));
}

TEST_F(PunchShake, VectorStrengthBoundsEachAxis) {
  Vec p;
  p.v = glm::vec3(1.0f, 2.0f, 3.0f);
  const glm::vec3 start = p.v;
  mgr.Shake(Getter(p), Setter(p), 1.0f, glm::vec3(0.0f, 3.0f, 0.5f), 20, 90.0f);
  float biggestY = 0.0f;
  for (int i = 0; i < 61; ++i) {
    Step(1.0f / 60.0f);
    const glm::vec3 d = p.v - start;
    // Zero strength must leave the axis bit for bit as it was, hence no tolerance here.
    EXPECT_EQ(d.x, 0.0f);
    EXPECT_LE(std::fabs(d.y), 3.0f + 1e-4f);
    EXPECT_LE(std::fabs(d.z), 0.5f + 1e-4f);
    biggestY = std::max(biggestY, std::fabs(d.y));
  }
  EXPECT_GT(biggestY, 1.5f);
  EXPECT_EQ(p.v, start);
}

TEST_F(PunchShake, SnappingGivesWholeOffsets) {
  Vec p;
  p.v = glm::vec3(100.0f, 200.0f, 0.0f);
  mgr.Shake(Getter(p), Setter(p), 1.0f, 10.0f, 20, 90.0f, true, true);
  for (int i = 0; i < 61; ++i) {
    Step(1.0f / 60.0f);
    // The start is whole on each axis, so whole offsets must give whole positions.
    for (int a = 0; a < 3; ++a) EXPECT_EQ(p.v[a], std::round(p.v[a]));
  }
  EXPECT_EQ(p.v, glm::vec3(100.0f, 200.0f, 0.0f));
}

TEST_F(PunchShake, ShakeRepeatsWithTheSameSeed) {
  auto run = [&](std::uint32_t seed) {
    mgr.Seed(seed);
    Vec p;
    mgr.Shake(Getter(p), Setter(p), 0.5f, 2.0f);
    // 0.6 s outlasts the 0.5 s shake, so the tween is over before p, which its lambdas refer to,
    // goes out of scope.
    Step(0.01f, 60);
    return p.path;
  };
  const auto a = run(42);
  const auto b = run(42);
  const auto c = run(43);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(PunchShake, ShakeWithAnEaseAndLoops) {
  Vec p;
  p.v = glm::vec3(1.0f);
  Tween t =
      mgr.Shake(Getter(p), Setter(p), 0.5f, 1.0f).SetEase(Ease::InQuart).SetLoops(2, engine::LoopType::Yoyo);
  // Two loops of 0.5 s take 1 s; the 101st step covers rounding.
  Step(0.01f, 101);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(p.v, glm::vec3(1.0f));
}

TEST_F(PunchShake, ShakeOfEulerAnglesOrScaleUsesTheSameSetterApi) {
  glm::vec3 euler(0.0f, 90.0f, 0.0f);
  glm::vec3 scale(1.0f);
  mgr.Shake([&] { return euler; }, [&](glm::vec3 v) { euler = v; }, 0.3f, glm::vec3(0.0f, 0.0f, 15.0f));
  mgr.Punch([&] { return scale; }, [&](glm::vec3 v) { scale = v; }, glm::vec3(0.1f), 0.3f);
  Step(0.05f, 7);
  EXPECT_EQ(euler, glm::vec3(0.0f, 90.0f, 0.0f));
  EXPECT_EQ(scale, glm::vec3(1.0f));
}

using DelayedCalls = TweenTest;

TEST_F(DelayedCalls, FireAfterTheirDelay) {
  int calls = 0;
  Tween t = mgr.DelayedCall(0.5f, [&] { ++calls; });
  Step(0.25f);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(t.IsActive());
  // 0.25 + 0.25 is exactly 0.5 in binary, so this shows that a call fires on reaching its delay,
  // not one frame later.
  Step(0.25f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(DelayedCalls, ScaledOrRealTime) {
  int scaled = 0, real = 0;
  mgr.DelayedCall(1.0f, [&] { ++scaled; });
  mgr.DelayedCall(
      1.0f, [&] { ++real; }, true);
  // The third argument scales time. At 0 one second of real time passes and no scaled time, so
  // just the real-time call is due.
  Step(0.25f, 4, 0.0f);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 1);
  Step(0.25f, 4, 1.0f);
  EXPECT_EQ(scaled, 1);
}

TEST_F(DelayedCalls, KillableByTargetAndIdAndRepeatable) {
  int target = 0, calls = 0, ticks = 0;
  mgr.DelayedCall(0.5f, [&] { ++calls; }).SetTarget(&target);
  mgr.DelayedCall(0.5f, [&] { ++calls; }).SetId(3);
  Tween every = mgr.DelayedCall(
                       1.0f, [&] { ++ticks; }, true)
                    .SetLoops(-1);
  EXPECT_EQ(mgr.Kill(&target), 1);
  EXPECT_EQ(mgr.KillById(3), 1);
  // 4.5 s hold four full one-second loops; the endless call stays active.
  Step(0.5f, 9);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ticks, 4);
  EXPECT_TRUE(every.IsActive());
}

TEST_F(DelayedCalls, FacadeDelayedCall) {
  bool done = false;
  engine::tween::DelayedCall(0.2f, [&] { done = true; });
  Step(0.25f);
  EXPECT_TRUE(done);
}

}  // namespace
