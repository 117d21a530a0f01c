/*
 * Drives an animator through small controllers and checks which state it is in, how far it has
 * played and which events it sent. Most tests call Advance directly with a chosen step, so that
 * the expected times can be worked out by hand; those about speed, time scale and loops go through
 * engine frames. Events are gathered by a log component on the animated object or by a callback.
 * Normalized time is the time played divided by the clip length, and it grows past 1 in looping
 * states.
 */
#include "platform/anim/animator.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "anim_test_util.hpp"
#include "platform/anim/animation_event_receiver.hpp"
#include "platform/log/log.hpp"

using namespace engine;
using animtest::EngineTest;

namespace {

// Collects every event that reaches its object, as "name" or "name:int".
class EventLog : public Behaviour, public IAnimationEventReceiver {
  ENGINE_COMPONENT(EventLog)
 public:
  std::vector<std::string> seen;
  void OnAnimationEvent(const AnimationEvent& e) override {
    // An integer parameter of 0 is logged as the bare name, so "fire" with 7 becomes "fire:7".
    seen.push_back(e.intParameter ? e.functionName + ":" + std::to_string(e.intParameter) : e.functionName);
  }
};

// The ship hull's states: idle loops, hit and dead play once; hit goes back to idle.
std::shared_ptr<AnimatorController> HullController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "hull";
  // Added first, which makes it the starting state when no default is set; several tests rely on
  // that.
  c->AddState("idle", 1.0f, true);
  c->AddState("hit", 0.5f, false);
  c->AddState("dead", 2.0f, false);
  c->AddState("revive", 1.0f, false);
  c->AddTransition("idle", "hit", "hit");
  c->AddExitTransition("hit", "idle");
  // Leads to dead from any state, but not from dead itself, so a second "dead" trigger can't
  // restart the clip.
  c->AddAnyStateTransition("dead", "dead")->canTransitionToSelf = false;
  c->AddTransition("dead", "revive", "bossrevive");
  return c;
}

class AnimatorTest : public EngineTest {
 protected:
  // Puts an event log and an animator on a new object. The log member follows the latest call, so
  // a test that makes two animators sees just the second one's events there.
  Animator* MakeAnimator(std::shared_ptr<const AnimatorController> c) {
    GameObject* go = Make("hull");
    log = go->AddComponent<EventLog>();
    Animator* a = go->AddComponent<Animator>();
    a->set_runtimeAnimatorController(std::move(c));
    return a;
  }
  EventLog* log = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndTriggersFollowTheAuthoredTransitions) {
  auto c = HullController();
  c->set_defaultState("idle");
  Animator* a = MakeAnimator(c);
  EXPECT_EQ(a->currentStateName(), "idle");

  a->SetTrigger("hit");
  EXPECT_TRUE(a->IsTriggerSet("hit"));
  EXPECT_EQ(a->currentStateName(), "idle") << "a trigger is used on the next advance";
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "hit");
  EXPECT_FALSE(a->IsTriggerSet("hit")) << "the transition used the trigger up";
  // 0.1 s of a 0.5 s clip is 0.2: the switch happens at the start of the step and takes no time of
  // its own.
  EXPECT_NEAR(a->normalizedTime(), 0.2f, 1e-5f) << "the rest of the step is played in the new state";

  // hit (0.5 s) leaves for idle at its end by exit time; the time left over carries on.
  a->Advance(0.5f);
  EXPECT_EQ(a->currentStateName(), "idle");
  // hit stood at 0.1 s and the step brings it to 0.6 s. It ends at 0.5 s, which leaves 0.1 s for
  // the 1 s idle clip.
  EXPECT_NEAR(a->normalizedTime(), 0.1f, 1e-5f);
}

TEST_F(AnimatorTest, ATriggerWithoutATransitionFromTheCurrentStateWaitsUntilOneApplies) {
  Animator* a = MakeAnimator(HullController());
  a->Play("dead");
  a->SetTrigger("hit");  // dead has no "hit" transition
  a->Advance(0.3f);
  EXPECT_EQ(a->currentStateName(), "dead");
  EXPECT_TRUE(a->IsTriggerSet("hit"));
  // Play changes the state but leaves waiting triggers set, so "hit" can still fire from idle.
  a->Play("idle");
  a->Advance(0.01f);
  EXPECT_EQ(a->currentStateName(), "hit") << "the waiting trigger fires once a transition allows it";

  a->Play("idle");
  a->SetTrigger("hit");
  a->ResetTrigger("hit");
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "idle") << "a reset trigger does nothing";
}

TEST_F(AnimatorTest, AnyStateTransitionsAndRestartingTheSameState) {
  Animator* a = MakeAnimator(HullController());
  a->Play("hit");
  a->SetTrigger("dead");
  a->Advance(0.25f);
  EXPECT_EQ(a->currentStateName(), "dead");
  // The transition is taken at once, so all 0.25 s are played in dead, which is 2 s long: 0.125.
  EXPECT_NEAR(a->normalizedTime(), 0.125f, 1e-5f);

  // dead -> dead is switched off: the trigger stays set and the clock runs on.
  a->SetTrigger("dead");
  a->Advance(0.25f);
  EXPECT_EQ(a->currentStateName(), "dead");
  EXPECT_NEAR(a->normalizedTime(), 0.25f, 1e-5f);
  EXPECT_TRUE(a->IsTriggerSet("dead"));

  // A controller that allows restarting plays the state from the top again.
  auto c = HullController();
  c->AddAnyStateTransition("hit", "again");
  Animator* b = MakeAnimator(c);
  // Starts at 0.6 so that a restart can be told from playing on: a restart gives 0.1 / 0.5 = 0.2,
  // while playing on would give 0.8.
  b->Play("hit", 0, 0.6f);
  b->SetTrigger("again");
  b->Advance(0.1f);
  EXPECT_EQ(b->currentStateName(), "hit");
  EXPECT_NEAR(b->normalizedTime(), 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, UnknownNamesAreReportedAndChangeNothing) {
  Animator* a = MakeAnimator(HullController());
  // The log is shared, so older messages are dropped; otherwise one from an earlier test could
  // satisfy the checks below.
  Log::ClearRecent();
  a->SetTrigger("nope");
  a->Play("nowhere");
  // The state exists but the layer does not, so the whole call is ignored and idle stays.
  a->Play("hit", 3);
  EXPECT_EQ(a->currentStateName(), "idle");
  EXPECT_TRUE(Log::RecentContains("no trigger 'nope'"));
  EXPECT_TRUE(Log::RecentContains("no state 'nowhere'"));
  EXPECT_TRUE(Log::RecentContains("only layer 0"));

  // Without a controller everything is a quiet no-op.
  Animator* bare = Make("bare")->AddComponent<Animator>();
  bare->Advance(1.0f);
  EXPECT_EQ(bare->currentStateName(), "");
  EXPECT_FALSE(bare->HasState("idle"));
}

// ---- events ------------------------------------------------------------------------------

struct EventCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  float length;
  bool loop;
  std::vector<std::pair<float, const char*>> events;  // normalized time, name
  // May lie beyond 1, which places a one-shot clip past its end.
  float playFrom;                                     // normalized, before the steps
  std::vector<float> steps;                           // seconds per Advance
  // Names in firing order; an empty list means that no event may fire.
  std::vector<std::string> expected;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class AnimatorEventTable : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimatorEventTable, EachEventFiresOncePerPassInTimeOrder) {
  const EventCase& tc = GetParam();
  auto c = std::make_shared<AnimatorController>();
  c->AddState("clip", tc.length, tc.loop);
  // Added out of order on purpose: the clip keeps them sorted.
  for (auto it = tc.events.rbegin(); it != tc.events.rend(); ++it)
    c->clip("clip")->AddEventAtNormalizedTime(it->first, it->second);
  Animator* a = MakeAnimator(c);
  // Called even for a start of 0, so every case begins the same way. An event exactly at the start
  // point still counts as ahead.
  a->Play("clip", 0, tc.playFrom);
  for (float s : tc.steps) a->Advance(s);
  EXPECT_EQ(log->seen, tc.expected);
}

// In looping_jump_over_passes a step of 2.6 s covers two whole passes and then 0.6 of a third,
// which reaches a (2.25) and b (2.5) but not c (2.75). In start_and_end_of_each_loop each step
// ends exactly on a loop boundary, so "end" and the next "start" fire in the same step.
// play_from_the_middle runs from 0.5 to 1.4: b sits on the start point and fires, then c, then a
// of the next pass at 1.25.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorEventTable,
    ::testing::Values(
        EventCase{"small_steps",
                  1.0f,
                  false,
                  {{0.25f, "a"}, {0.5f, "b"}, {0.75f, "c"}},
                  0.0f,
                  {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f},
                  {"a", "b", "c"}},
        EventCase{"one_step_over_all",
                  1.0f,
                  false,
                  {{0.25f, "a"}, {0.5f, "b"}, {0.75f, "c"}},
                  0.0f,
                  {5.0f},
                  {"a", "b", "c"}},
        EventCase{"looping_jump_over_passes",
                  1.0f,
                  true,
                  {{0.25f, "a"}, {0.5f, "b"}, {0.75f, "c"}},
                  0.0f,
                  {2.6f},
                  {"a", "b", "c", "a", "b", "c", "a", "b"}},
        EventCase{"start_and_end_of_each_loop",
                  0.5f,
                  true,
                  {{0.0f, "start"}, {1.0f, "end"}},
                  0.0f,
                  {0.5f, 0.5f},
                  {"start", "end", "start", "end", "start"}},
        EventCase{"event_on_a_step_edge_fires_once",
                  1.0f,
                  false,
                  {{0.5f, "mid"}},
                  0.0f,
                  {0.25f, 0.25f, 0.25f},
                  {"mid"}},
        EventCase{"play_from_the_middle_skips_earlier",
                  1.0f,
                  true,
                  {{0.25f, "a"}, {0.5f, "b"}, {0.75f, "c"}},
                  0.5f,
                  {0.9f},
                  {"b", "c", "a"}},
        EventCase{"play_from_past_the_end_of_a_one_shot", 1.0f, false, {{0.5f, "b"}}, 1.5f, {1.0f}, {}},
        EventCase{"zero_length_clip_fires_once", 0.0f, false, {{0.0f, "now"}}, 0.0f, {0.1f, 0.1f}, {"now"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, EventsCarryTheirParametersAndAbsoluteTimes) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("attack", 2.0f, false);
  // Added before the earlier event, so the clip has to sort them by time.
  c->clip("attack")->AddEvent(1.5f, "fire", 7);  // seconds, not normalized
  c->clip("attack")->AddEvent(0.5f, "aim");
  Animator* a = MakeAnimator(c);
  std::vector<float> times;
  a->SetEventCallback([&](const AnimationEvent&) { times.push_back(a->normalizedTime()); });
  a->Advance(1.0f);
  // The step ends at 1.0 s: aim at 0.5 s has passed, while fire at 1.5 s is still ahead.
  EXPECT_EQ(log->seen, (std::vector<std::string>{"aim"}));
  a->Advance(1.0f);
  EXPECT_EQ(log->seen, (std::vector<std::string>{"aim", "fire:7"}));
  // A listener reads the clock at the event's own time, not the end of the step.
  EXPECT_EQ(times.size(), 2u);
  // In a 2 s clip, 0.5 s is 0.25 and 1.5 s is 0.75. Had the clock been moved to the end of the
  // step first, the callback would have read 0.5 and 1.0.
  EXPECT_NEAR(times[0], 0.25f, 1e-6f);
  EXPECT_NEAR(times[1], 0.75f, 1e-6f);
}

TEST_F(AnimatorTest, EventsOfSeveralStatesInOneStepComeInTimeOrder) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("attack", 0.5f, false);
  c->AddState("idle", 1.0f, true);
  c->clip("attack")->AddEventAtNormalizedTime(1.0f, "attackEnd");
  c->clip("idle")->AddEventAtNormalizedTime(0.0f, "idleStart");
  c->clip("idle")->AddEventAtNormalizedTime(0.5f, "idleMid");
  c->AddExitTransition("attack", "idle");
  Animator* a = MakeAnimator(c);
  // attack takes the first 0.5 s and idle gets the other 0.6 s, which covers its events at 0 and
  // 0.5. The event at the very end of attack has to fire before the exit transition leaves the
  // state.
  a->Advance(1.1f);
  EXPECT_EQ(log->seen, (std::vector<std::string>{"attackEnd", "idleStart", "idleMid"}));
  EXPECT_EQ(a->currentStateName(), "idle");
  EXPECT_NEAR(a->normalizedTime(), 0.6f, 1e-5f);
}

TEST_F(AnimatorTest, SpeedZeroFreezesTimeEventsAndTriggers) {
  auto c = HullController();
  c->clip("idle")->AddEventAtNormalizedTime(0.0f, "idleStart");
  c->clip("idle")->AddEventAtNormalizedTime(0.5f, "idleMid");
  Animator* a = MakeAnimator(c);
  a->speed = 0.0f;
  a->SetTrigger("hit");
  // These frames do run Update; the speed alone holds the animator still.
  Frames(30);
  EXPECT_TRUE(log->seen.empty()) << "not even the event at the start";
  EXPECT_EQ(a->currentStateName(), "idle");
  EXPECT_EQ(a->normalizedTime(), 0.0f);
  EXPECT_TRUE(a->IsTriggerSet("hit"));

  a->speed = 0.5f;
  // The trigger is still waiting from the frozen stretch and would take the animator out of idle
  // as soon as time moves.
  a->ResetTrigger("hit");
  Frames(60);  // 1.2 s at half speed
  // The start event was held back, not lost: it fires when the clock first moves.
  EXPECT_EQ(log->seen, (std::vector<std::string>{"idleStart", "idleMid"}));
  EXPECT_NEAR(a->normalizedTime(), 0.6f, 1e-4f);

  a->speed = -1.0f;  // no reverse play: counts as frozen
  Frames(5);
  EXPECT_NEAR(a->normalizedTime(), 0.6f, 1e-4f);
}

TEST_F(AnimatorTest, UpdateFollowsScaledTimeUnlessUnscaled) {
  Animator* scaled = MakeAnimator(HullController());
  Animator* unscaled = MakeAnimator(HullController());
  unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
  Time::set_timeScale(0.5f);
  // 10 frames of 0.05 s are 0.5 s of real time, or 0.25 s at half scale. idle lasts 1 s, so these
  // are the normalized times as well.
  Frames(10, 0.05f);
  EXPECT_NEAR(scaled->normalizedTime(), 0.25f, 1e-4f);
  EXPECT_NEAR(unscaled->normalizedTime(), 0.5f, 1e-4f);
  // Keeps the state through the disable, so the check below measures whether time passed and not
  // whether the state was forgotten.
  scaled->keepAnimatorStateOnDisable = true;
  scaled->set_enabled(false);
  Frames(4, 0.05f);
  scaled->set_enabled(true);
  EXPECT_NEAR(scaled->normalizedTime(), 0.25f, 1e-4f) << "a disabled animator does not advance";
}

TEST_F(AnimatorTest, ACallbackThatPlaysAnotherStateEndsTheOldStatesEvents) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("attack", 1.0f, false);
  c->AddState("idle", 1.0f, true);
  c->clip("attack")->AddEventAtNormalizedTime(0.2f, "fire");
  c->clip("attack")->AddEventAtNormalizedTime(0.8f, "late");
  c->clip("idle")->AddEventAtNormalizedTime(0.0f, "idleStart");
  Animator* a = MakeAnimator(c);
  a->SetEventCallback([a](const AnimationEvent& e) {
    // Changes the state from inside the event loop of the same Advance, so the animator must
    // notice that its current clip is no longer the one being walked.
    if (e.functionName == "fire") a->Play("idle");
  });
  // "fire" comes at 0.2 s. The other 0.8 s of the step are dropped and not given to idle, which is
  // why its time is 0 and its start event waits for the next Advance.
  a->Advance(1.0f);
  EXPECT_EQ(log->seen, (std::vector<std::string>{"fire"})) << "'late' belongs to the state that was left";
  EXPECT_EQ(a->currentStateName(), "idle");
  EXPECT_EQ(a->normalizedTime(), 0.0f) << "the new state starts on the next step";
  a->Advance(0.1f);
  EXPECT_EQ(log->seen, (std::vector<std::string>{"fire", "idleStart"}));
}

TEST_F(AnimatorTest, TheCallbackMayReplaceItselfWhileRunning) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("clip", 1.0f, true);
  c->clip("clip")->AddEventAtNormalizedTime(0.5f, "tick");
  Animator* a = MakeAnimator(c);
  int first = 0, second = 0;
  a->SetEventCallback([&](const AnimationEvent&) {
    ++first;
    // Replaces the function that is running at this moment, so the animator must keep the old one
    // alive until it returns.
    a->SetEventCallback([&](const AnimationEvent&) { ++second; });
  });
  a->Advance(3.0f);
  // Three seconds of a 1 s loop reach the event at 0.5, 1.5 and 2.5. The first callback takes one
  // of them, and its replacement takes the other two within the same Advance.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST_F(AnimatorTest, DeactivationForgetsTheStateUnlessAskedToKeepIt) {
  for (bool keep : {false, true}) {
    Animator* a = MakeAnimator(HullController());
    a->keepAnimatorStateOnDisable = keep;
    a->Play("dead", 0, 0.5f);
    // Left unused on purpose: with no Advance before the object is switched off, the trigger is
    // still set and shows whether triggers are kept along with the state.
    a->SetTrigger("bossrevive");
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    if (keep) {
      EXPECT_EQ(a->currentStateName(), "dead");
      EXPECT_TRUE(a->IsTriggerSet("bossrevive"));
    } else {
      // Back in the starting state with its triggers cleared, as if newly created.
      EXPECT_EQ(a->currentStateName(), "idle");
      EXPECT_FALSE(a->IsTriggerSet("bossrevive"));
    }
  }
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOnlyWhenApplied) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("sink", 2.0f, false);
  c->state(0).clip.rootVelocity = Vector3(0.0f, -3.0f, 0.0f);
  Animator* a = MakeAnimator(c);
  Transform* t = a->transform();
  t->set_eulerAngles(Vector3(0.0f, 0.0f, 90.0f));  // local down is world +X
  a->Advance(1.0f);
  // One second has been played with root motion off. That movement is skipped for good: turning it
  // on later does not make up for it.
  EXPECT_TRUE(animtest::Near(t->position(), Vector3(0.0f)));
  a->applyRootMotion = true;
  a->Advance(0.5f);
  // The velocity is in local space, so 3 units/s down for 0.5 s becomes 1.5 units along world X.
  EXPECT_TRUE(animtest::Near(t->position(), Vector3(1.5f, 0.0f, 0.0f)));
  // 1.5 s of the 2 s clip have been played, so just 0.5 s of this long step moves the object: 1.5
  // more units, 3 in total.
  a->Advance(5.0f);  // the clip ends after 0.5 s more
  EXPECT_TRUE(animtest::Near(t->position(), Vector3(3.0f, 0.0f, 0.0f)));
}

TEST_F(AnimatorTest, ExitTimesBelowOneAreMetOnceInEveryLoop) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("wave", 1.0f, true);
  c->AddState("cheer", 1.0f, false);
  AnimatorTransition* t = c->AddTransition("wave", "cheer", "win");
  // Now two conditions must hold: the trigger is set and playback passes the exit time.
  t->hasExitTime = true;
  t->exitTime = 0.5f;
  Animator* a = MakeAnimator(c);
  a->Advance(0.7f);
  // Set at 0.7, when this pass has already gone by its exit time of 0.5. Being past that point is
  // not enough; it has to be crossed while the trigger is set.
  a->SetTrigger("win");
  a->Advance(0.7f);  // to 1.4: the loop's 0.5 is still ahead
  EXPECT_EQ(a->currentStateName(), "wave");
  EXPECT_NEAR(a->normalizedTime(), 1.4f, 1e-5f);
  a->Advance(0.2f);  // passes 1.5
  EXPECT_EQ(a->currentStateName(), "cheer");
  // The step runs from 1.4 to 1.6 and leaves at 1.5, so 0.1 s remains for cheer.
  EXPECT_NEAR(a->normalizedTime(), 0.1f, 1e-5f);
}

TEST_F(AnimatorTest, TransitionsThatChaseEachOtherWithoutTimeDoNotHang) {
  auto c = std::make_shared<AnimatorController>();
  // Both clips have no length, so each exit is due at once and uses up none of the step. The
  // animator has to stop following them by itself and log it, or Advance would not return.
  c->AddState("a", 0.0f, false);
  c->AddState("b", 0.0f, false);
  c->AddExitTransition("a", "b");
  c->AddExitTransition("b", "a");
  Animator* a = MakeAnimator(c);
  Log::ClearRecent();
  a->Advance(0.1f);
  EXPECT_TRUE(Log::RecentContains("transitions loop"));
}

TEST_F(AnimatorTest, LoopingStatesCountTheirLoopsInNormalizedTime) {
  Animator* a = MakeAnimator(HullController());
  Frames(100);  // 2 s of a 1 s loop
  // A step past the loop boundary, so that the result shows both parts: 2 finished loops and 0.25
  // of the third.
  a->Advance(0.25f);
  const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
  EXPECT_TRUE(info.IsName("idle"));
  EXPECT_NEAR(info.normalizedTime, 2.25f, 1e-4f);
  EXPECT_TRUE(info.loop);
  // The length is that of one pass in seconds, however many loops have been played.
  EXPECT_FLOAT_EQ(info.length, 1.0f);
}

}  // namespace
