/*
 * Drives tweens with hand-fed frame times and checks the value written after them, so timing,
 * easing and start and end values can be worked out on paper. A test makes a tween from a getter,
 * a setter, an end value and a duration, then calls Step, which advances the shared manager mgr by
 * a frame time, optionally several times and with a time scale. The start is read through the
 * getter when the tween starts, later values go out through the setter, and a finished tween is
 * removed from mgr. Expected values made with the To helper follow a linear ease, while tests
 * calling mgr.To directly get the manager's default ease unless they set one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "tween_test_util.hpp"

using engine::Ease;
using engine::LoopType;
using engine::RotateMode;
using engine::Tween;
using tween_test::TweenTest;

namespace {

using TweenBasics = TweenTest;

TEST_F(TweenBasics, FloatTweenRunsItsDurationAndEndsExactlyOnTheEndValue) {
  Value x;
  Tween t = To(x, 10.0f, 1.0f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsPlaying());
  Step(0.25f);
  EXPECT_FLOAT_EQ(x.v, 2.5f);
  Step(0.25f, 2);
  EXPECT_FLOAT_EQ(x.v, 7.5f);
  Step(0.25f);
  // Exact equality on purpose: the last step must write the end value itself, not a result of
  // interpolation.
  EXPECT_EQ(x.v, 10.0f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(mgr.ActiveCount(), 0);
}

TEST_F(TweenBasics, EndValueIsExactEvenWhenItIsNotRepresentableAsStartPlusChange) {
  Value x{0.1f};
  mgr.To([&] { return x.v; }, [&](float v) { x.v = v; }, 0.7f, 0.3f).SetEase(Ease::OutBack);
  Step(0.07f, 10);
  EXPECT_EQ(x.v, 0.7f);
}

TEST_F(TweenBasics, DefaultEaseIsOutQuad) {
  Value x;
  mgr.To([&] { return x.v; }, [&](float v) { x.v = v; }, 1.0f, 1.0f);
  // OutQuad is 1 - (1 - t)^2, so halfway gives 1 - 0.25 = 0.75, where a linear ease would give
  // 0.5.
  Step(0.5f);
  EXPECT_FLOAT_EQ(x.v, 0.75f);
}

TEST_F(TweenBasics, DefaultEaseCanBeChangedForNewTweens) {
  // The default has to be set before the tween is created, since the test covers new tweens.
  mgr.SetDefaultEase(Ease::Linear);
  Value x;
  mgr.To([&] { return x.v; }, [&](float v) { x.v = v; }, 1.0f, 1.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x.v, 0.5f);
}

TEST_F(TweenBasics, StartValueIsReadWhenTheTweenStartsAfterItsDelay) {
  Value x{0.0f};
  bool started = false;
  To(x, 10.0f, 1.0f).SetDelay(0.5f).OnStart([&] { started = true; });
  Step(0.25f);
  EXPECT_EQ(x.sets, 0);
  EXPECT_FALSE(started);
  x.v = 4.0f;  // moved by someone else during the delay
  // The two quarter steps use up the delay exactly, so the tween starts with no time left over and
  // writes the start it has just read, 4. Half a second later it is at 4 + (10 - 4) * 0.5 = 7. A
  // start read at creation would give 5 there.
  Step(0.25f);
  EXPECT_TRUE(started);
  EXPECT_FLOAT_EQ(x.v, 4.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x.v, 7.0f);
  Step(0.5f);
  EXPECT_EQ(x.v, 10.0f);
}

TEST_F(TweenBasics, DelayOverflowPlaysInTheSameFrame) {
  Value x;
  Tween t = To(x, 10.0f, 1.0f).SetDelay(0.3f);
  Step(0.5f);
  // Of the 0.5 step, 0.3 pays for the delay and the remaining 0.2 is played at once: 10 * 0.2 = 2.
  // Elapsed leaves the delay out, and Delay still reports the full setting after it has been used
  // up.
  EXPECT_FLOAT_EQ(x.v, 2.0f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.2f);
  EXPECT_FLOAT_EQ(t.Delay(), 0.3f);
}

TEST_F(TweenBasics, TimeScaleHalfSlowsScaledTweensButNotUnscaledOnes) {
  Value scaled, unscaled;
  Tween a = To(scaled, 10.0f, 1.0f);
  Tween b = To(unscaled, 10.0f, 1.0f).SetUpdate(true);
  // Four frames of 0.125 at scale 0.5 are 0.25 scaled seconds but 0.5 real ones. SetUpdate(true)
  // puts the second tween on real time, so it finishes after eight frames while the first needs
  // sixteen. These frame times are exact in binary, so the first can be checked as still active
  // after frame fifteen, at 0.9375.
  Step(0.125f, 4, 0.5f);
  EXPECT_FLOAT_EQ(scaled.v, 2.5f);
  EXPECT_FLOAT_EQ(unscaled.v, 5.0f);
  Step(0.125f, 4, 0.5f);
  EXPECT_FLOAT_EQ(scaled.v, 5.0f);
  EXPECT_EQ(unscaled.v, 10.0f);
  EXPECT_FALSE(b.IsActive());
  Step(0.125f, 7, 0.5f);
  EXPECT_TRUE(a.IsActive());
  Step(0.125f, 1, 0.5f);
  EXPECT_EQ(scaled.v, 10.0f);
  EXPECT_FALSE(a.IsActive());
}

TEST_F(TweenBasics, TimeScaleZeroFreezesScaledTweensCompletely) {
  Value scaled, unscaled;
  bool scaledStarted = false;
  Tween a = To(scaled, 10.0f, 1.0f).OnStart([&] { scaledStarted = true; });
  To(unscaled, 10.0f, 1.0f).SetUpdate(true);
  // With zero scaled time the tween must not even start: no setter call and no OnStart. It still
  // counts as playing, because frozen time is not the same as paused. The first frame at scale 1
  // then starts it and moves it by 0.1.
  Step(0.1f, 5, 0.0f);
  EXPECT_EQ(scaled.v, 0.0f);
  EXPECT_EQ(scaled.sets, 0);
  EXPECT_FALSE(scaledStarted);
  EXPECT_NEAR(unscaled.v, 5.0f, 1e-5f);
  EXPECT_TRUE(a.IsPlaying());
  Step(0.1f, 1, 1.0f);
  EXPECT_TRUE(scaledStarted);
  EXPECT_NEAR(scaled.v, 1.0f, 1e-5f);
}

TEST_F(TweenBasics, PerTweenTimeScale) {
  Value x;
  To(x, 10.0f, 1.0f).SetTimeScale(2.0f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(x.v, 5.0f);
}

TEST_F(TweenBasics, RelativeEndCountsFromTheStart) {
  Value x{3.0f};
  To(x, 2.0f, 1.0f).SetRelative();
  Step(1.0f);
  EXPECT_EQ(x.v, 5.0f);
}

// The from value replaces the getter's reading but is held back until the delay is over, so the
// target keeps its 100 until then. SetFrom, tested below, writes at once instead.
TEST_F(TweenBasics, FromToSetsTheFromValueWhenItStarts) {
  Value x{100.0f};
  mgr.FromTo([&] { return x.v; }, [&](float v) { x.v = v; }, 2.0f, 4.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetDelay(0.5f);
  Step(0.25f);
  EXPECT_EQ(x.v, 100.0f);
  Step(0.25f);
  EXPECT_EQ(x.v, 2.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x.v, 3.0f);
  Step(0.5f);
  EXPECT_EQ(x.v, 4.0f);
}

TEST_F(TweenBasics, SetFromImmediatelyMovesTheTargetAtOnce) {
  Value x{1.0f};
  To(x, 0.0f, 1.0f).SetFrom(5.0f);
  EXPECT_EQ(x.v, 5.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x.v, 2.5f);
}

TEST_F(TweenBasics, FromGoesFromTheGivenValueToTheCurrentOne) {
  Value x{1.0f};
  // From swaps the ends: 9 is written immediately and becomes the start, and the value held at the
  // call, 1, becomes the end. Halfway is therefore (9 + 1) / 2 = 5.
  To(x, 9.0f, 1.0f).From();
  EXPECT_EQ(x.v, 9.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x.v, 5.0f);
  Step(0.5f);
  EXPECT_EQ(x.v, 1.0f);
}

// A vec3 cannot be the start of a float tween. The call must neither write to the target nor stop
// the tween, which still runs from 1 to 3.
TEST_F(TweenBasics, SetFromWithTheWrongTypeIsIgnored) {
  Value x{1.0f};
  To(x, 3.0f, 1.0f).SetFrom(glm::vec3(7.0f));
  EXPECT_EQ(x.v, 1.0f);
  Step(1.0f);
  EXPECT_EQ(x.v, 3.0f);
}

TEST_F(TweenBasics, VectorAndColourTweens) {
  glm::vec2 p2(0.0f);
  glm::vec3 p3(1.0f, 2.0f, 3.0f);
  glm::vec4 colour(1.0f, 1.0f, 1.0f, 1.0f);
  mgr.To([&] { return p2; }, [&](glm::vec2 v) { p2 = v; }, glm::vec2(4.0f, -4.0f), 1.0f)
      .SetEase(Ease::Linear);
  mgr.To([&] { return p3; }, [&](const glm::vec3& v) { p3 = v; }, glm::vec3(3.0f, 2.0f, 1.0f), 1.0f)
      .SetEase(Ease::Linear);
  mgr.To([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(0.0f, 0.5f, 1.0f, 0.0f), 1.0f)
      .SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_FLOAT_EQ(p2.x, 2.0f);
  EXPECT_FLOAT_EQ(p2.y, -2.0f);
  EXPECT_FLOAT_EQ(p3.x, 2.0f);
  EXPECT_FLOAT_EQ(p3.y, 2.0f);
  EXPECT_FLOAT_EQ(p3.z, 2.0f);
  EXPECT_FLOAT_EQ(colour.y, 0.75f);
  EXPECT_FLOAT_EQ(colour.a, 0.5f);
  Step(0.5f);
  EXPECT_EQ(p2, glm::vec2(4.0f, -4.0f));
  EXPECT_EQ(p3, glm::vec3(3.0f, 2.0f, 1.0f));
  EXPECT_EQ(colour, glm::vec4(0.0f, 0.5f, 1.0f, 0.0f));
}

TEST_F(TweenBasics, QuaternionTweenSlerpsAlongTheShortestArc) {
  // The glm constructor takes w first, so this is the identity rotation. Half of a 90 degree turn
  // about +Y must be 45 degrees, and the axis check makes sure it turns the right way.
  glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::quat end = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  mgr.To([&] { return q; }, [&](glm::quat v) { q = v; }, end, 1.0f).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 1e-3f);
  const glm::vec3 axis = glm::axis(q);
  EXPECT_NEAR(axis.y, 1.0f, 1e-4f);
  Step(0.5f);
  EXPECT_EQ(q, end);
}

// Both rotations share the Z axis, so they simply add up: 30 + 60 = 90 degrees. The order of
// multiplication does not show in this test.
TEST_F(TweenBasics, RelativeQuaternionRotatesByTheGivenRotation) {
  glm::quat q = glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  const glm::quat by = glm::angleAxis(glm::radians(60.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  mgr.To([&] { return q; }, [&](glm::quat v) { q = v; }, by, 1.0f).SetRelative();
  Step(1.0f);
  EXPECT_NEAR(glm::degrees(glm::angle(q)), 90.0f, 1e-3f);
}

TEST_F(TweenBasics, EulerFastTakesTheShortWayAndBeyond360TurnsFully) {
  glm::vec3 a(0.0f, 350.0f, 0.0f);
  // The plain difference from 350 to 10 is -340, which the default mode turns into the shorter
  // +20. The end is therefore 370, and it is not wrapped back into 0 to 360.
  mgr.ToEuler([&] { return a; }, [&](glm::vec3 v) { a = v; }, glm::vec3(0.0f, 10.0f, 0.0f), 1.0f)
      .SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_FLOAT_EQ(a.y, 360.0f);  // through 360, not back through 180
  Step(0.5f);
  EXPECT_FLOAT_EQ(a.y, 370.0f);  // the same orientation as 10

  glm::vec3 w(0.0f);
  // FastBeyond360 keeps the difference as given, so two full turns pass through 180 after a
  // quarter of the time.
  mgr.ToEuler([&] { return w; }, [&](glm::vec3 v) { w = v; }, glm::vec3(720.0f, 0.0f, 0.0f), 1.0f,
              RotateMode::FastBeyond360)
      .SetEase(Ease::Linear);
  Step(0.25f);
  EXPECT_FLOAT_EQ(w.x, 180.0f);
  Step(0.75f);
  EXPECT_EQ(w.x, 720.0f);

  glm::vec3 r(0.0f, 45.0f, 0.0f);
  // A relative end is added as angles without the shortest-way reduction, which would turn 360
  // into no movement at all.
  mgr.ToEuler([&] { return r; }, [&](glm::vec3 v) { r = v; }, glm::vec3(0.0f, 360.0f, 0.0f), 1.0f)
      .SetRelative()
      .SetEase(Ease::Linear);
  Step(1.0f);
  EXPECT_FLOAT_EQ(r.y, 405.0f);  // a full turn by angles
}

TEST_F(TweenBasics, CallbacksRunInOrder) {
  Value x;
  To(x, 1.0f, 0.5f)
      .OnStart([&] { log.push_back("start"); })
      .OnUpdate([&] { log.push_back("update"); })
      .OnStepComplete([&] { log.push_back("step"); })
      .OnComplete([&] { log.push_back("complete"); })
      .OnKill([&] { log.push_back("kill"); });
  // The 0.5 duration is over after two frames. The third shows that a completed tween, already
  // killed, calls nothing more.
  Step(0.25f, 3);
  const std::vector<std::string> expected = {"start", "update", "update", "step", "complete", "kill"};
  EXPECT_EQ(log, expected);
}

TEST_F(TweenBasics, PauseAndPlay) {
  Value x;
  Tween t = To(x, 10.0f, 1.0f);
  Step(0.25f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  // One whole second passes while paused, more than the tween has left, and none of it may count
  // once Play resumes.
  Step(0.25f, 4);
  EXPECT_FLOAT_EQ(x.v, 2.5f);
  t.Play();
  Step(0.25f);
  EXPECT_FLOAT_EQ(x.v, 5.0f);
  t.TogglePause();
  Step(0.25f);
  EXPECT_FLOAT_EQ(x.v, 5.0f);
  // A null target matches nothing, so the paused tween above is not resumed and the count is 0.
  EXPECT_EQ(mgr.Play(nullptr), 0);
}

TEST_F(TweenBasics, ElapsedAndDuration) {
  Value x;
  Tween t = To(x, 1.0f, 0.5f).SetLoops(3);
  EXPECT_FLOAT_EQ(t.Duration(), 1.5f);
  EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
  // 0.75 is one full loop of 0.5 plus 0.25 into the second. Passing false leaves the loops out,
  // giving the position within the current loop.
  Step(0.75f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.75f);
  EXPECT_FLOAT_EQ(t.Elapsed(false), 0.25f);
  EXPECT_EQ(t.CompletedLoops(), 1);
  Tween forever = To(x, 1.0f, 0.5f).SetLoops(-1);
  EXPECT_TRUE(std::isinf(forever.Duration()));
}

TEST_F(TweenBasics, RestartRewindsToTheRecordedStartAndPlaysAgain) {
  Value x{1.0f};
  int starts = 0;
  Tween t = To(x, 5.0f, 1.0f).SetDelay(0.5f).OnStart([&] { ++starts; });
  Step(1.0f);
  EXPECT_FLOAT_EQ(x.v, 3.0f);
  // Restart writes the recorded start back immediately and arms the delay again. The next 0.75
  // seconds spend 0.5 waiting and 0.25 playing: 1 + 4 * 0.25 = 2. OnStart runs a second time.
  t.Restart();
  EXPECT_EQ(x.v, 1.0f);
  Step(0.25f);
  EXPECT_EQ(x.v, 1.0f);  // waiting for the delay again
  Step(0.5f);
  EXPECT_FLOAT_EQ(x.v, 2.0f);
  EXPECT_EQ(starts, 2);
  // False skips the delay, so the half second is played in full: 1 + 4 * 0.5 = 3.
  t.Restart(false);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x.v, 3.0f);
}

// There is no duration to divide by, so progress has to go straight to the end, with OnComplete
// still running.
TEST_F(TweenBasics, ZeroDurationTweenCompletesOnItsFirstUpdate) {
  Value x;
  bool done = false;
  To(x, 3.0f, 0.0f).OnComplete([&] { done = true; });
  Step(0.016f);
  EXPECT_EQ(x.v, 3.0f);
  EXPECT_TRUE(done);
}

TEST_F(TweenBasics, CustomEaseCurve) {
  Value x;
  To(x, 10.0f, 1.0f).SetEase([](float t) { return t * t * t; });
  Step(0.5f);
  EXPECT_FLOAT_EQ(x.v, 1.25f);
  Step(0.25f);  // a frame in the middle of the tween: 0.75 cubed is 0.421875
  EXPECT_FLOAT_EQ(x.v, 4.21875f);
  Step(0.25f);
  EXPECT_EQ(x.v, 10.0f);
}

TEST_F(TweenBasics, EaseParameters) {
  Value x;
  // InBack is t^2 * ((s + 1) * t - s). With s = 0 it becomes t cubed, so 0.5 gives 0.125 and the
  // dip below the start disappears.
  To(x, 1.0f, 1.0f).SetEase(Ease::InBack, 0.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x.v, 0.125f);
}

TEST_F(TweenBasics, FacadeUsesTheCurrentManager) {
  EXPECT_EQ(&engine::TweenManager::Current(), &mgr);
  float v = 0.0f;
  int target = 0;
  // The end is passed as an int on purpose, to check that the facade accepts it for a float tween.
  engine::tween::To([&] { return v; }, [&](float f) { v = f; }, 1, 1.0f).SetTarget(&target);
  EXPECT_TRUE(engine::tween::IsTweening(&target));
  EXPECT_EQ(engine::tween::ActiveCount(), 1);
  Step(1.0f);
  EXPECT_EQ(v, 1.0f);
  EXPECT_FALSE(engine::tween::IsTweening(&target));
}

TEST_F(TweenBasics, ANewManagerBecomesCurrentOnlyWhenThereIsNone) {
  engine::TweenManager other;
  EXPECT_EQ(&engine::TweenManager::Current(), &mgr);
  engine::TweenManager::SetCurrent(nullptr);
  {
    engine::TweenManager third;
    EXPECT_EQ(engine::TweenManager::CurrentOrNull(), &third);
  }
  // Destroying the current manager clears the slot. Neither mgr nor other, both still alive, moves
  // up to take its place.
  EXPECT_EQ(engine::TweenManager::CurrentOrNull(), nullptr);
  // Puts the fixture's manager back, so the test leaves the current one as it found it.
  engine::TweenManager::SetCurrent(&mgr);
}

// Calling an empty std::function would throw, so the tween has to skip the write. It then works as
// a plain timer.
TEST_F(TweenBasics, TweenWithoutSetterOnlyKeepsTime) {
  bool done = false;
  mgr.To([] { return 0.0f; }, std::function<void(float)>{}, 1.0f, 0.5f).OnComplete([&] { done = true; });
  Step(0.5f);
  EXPECT_TRUE(done);
}

}  // namespace
