/*
 * Exercises a particle emitter by counting and inspecting live particles after known amounts of
 * simulated time. A shared builder hands each test an emitter that stays silent and has a fixed
 * seed, and the test then switches on just the rate, burst, shape or gravity it needs. Time moves
 * in two ways: Advance steps one effect by a chosen length, while Frames runs the fixture's engine
 * at 0.02 s a frame. Settings go in before Play or Emit, because particles take their start values
 * at birth. Expected numbers come from birth times, lifetimes and closed formulas, so changes to
 * the emission or integration order show up here.
 */
#include "platform/anim/particle_effect.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "anim_test_util.hpp"
#include "platform/core/random.hpp"

using namespace engine;
using animtest::EngineTest;

namespace {

// Gives the tests below one way to build an emitter on top of the engine fixture. The effects live
// on objects made through Make, so a raw pointer from MakeEffect is good for as long as its object
// is.
class ParticleTest : public EngineTest {
 protected:
  // A quiet emitter: nothing but what a test switches on.
  ParticleEffect* MakeEffect(const std::string& name = "fx", Transform* parent = nullptr) {
    // AddComponent wakes the effect at once on an active object, before the settings below are in
    // place. That is why the method ends with a stop and clear instead of relying on playOnAwake
    // alone.
    ParticleEffect* fx = Make(name, parent)->AddComponent<ParticleEffect>();
    fx->playOnAwake = false;
    fx->rateOverTime = 0.0f;
    // One second of life and no speed keep expected counts and positions easy to work out; tests
    // override them where it matters.
    fx->startLifetime = 1.0f;
    fx->startSpeed = 0.0f;
    // A fixed seed makes every random draw repeatable, so a failing count or position fails the
    // same way on each run.
    fx->useAutoRandomSeed = false;
    fx->randomSeed = 7;
    // Added to an active object it has already started playing on awake.
    fx->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    return fx;
  }
};

// One row of the rate table: emitter settings, how time is cut into steps, and the number of
// particles that must be alive afterwards.
struct RateCase {
  const char* name;
  float rate;
  float lifetime;
  // Steps, lifetimes and birth intervals in the table are sums of powers of two, so floats add up
  // exactly and a birth on a step's edge lands on a definite side.
  float step;
  int steps;
  // Births in the last lifetime, both ends considered: a particle born exactly at the end counts,
  // one exactly a lifetime old does not.
  int expectedAlive;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

// Joins the emitter builder with gtest's parameter interface, so a TEST_P body can call both
// MakeEffect and GetParam.
class ParticleRateTable : public ParticleTest, public ::testing::WithParamInterface<RateCase> {};

// With every particle living exactly `lifetime`, the ones alive at time T are those born in
// (T - lifetime, T], whatever the frame length.
TEST_P(ParticleRateTable, SteadyRateKeepsRateTimesLifetimeAlive) {
  const RateCase& tc = GetParam();
  ParticleEffect* fx = MakeEffect();
  fx->rateOverTime = tc.rate;
  fx->startLifetime = tc.lifetime;
  // Longer than the 5 s that the longest rows simulate, so no cycle wraps round and disturbs the
  // birth times.
  fx->duration = 100.0f;
  fx->Play();
  for (int i = 0; i < tc.steps; ++i) fx->Advance(tc.step);
  EXPECT_EQ(fx->particleCount(), tc.expectedAlive);
  // The count alone could hide a dead particle kept in the buffer, so each survivor is checked
  // too. An age of 0 is legal for one born at the very end of the step; an age equal to the
  // lifetime is not.
  for (const Particle& p : fx->particles()) {
    EXPECT_FLOAT_EQ(p.lifetime, tc.lifetime);
    EXPECT_GE(p.age, 0.0f);
    EXPECT_LT(p.age, p.lifetime);
  }
}

// Rate 8 for 0.5 s gives births at 0.125, 0.25, 0.375 and 0.5, so 4 while warming up. After 5 s
// the births in (4, 5] leave 8, for either step length. One step of 4 s must also give 8, which
// means births that already died inside the step are dropped. Rate 64 with a 0.5 s life holds 32,
// and rate 4 with 0.25 s holds just the particle born at 2.0.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleRateTable,
                         ::testing::Values(RateCase{"warming_up", 8.0f, 1.0f, 0.125f, 4, 4},
                                           RateCase{"steady_at_eighth_steps", 8.0f, 1.0f, 0.125f, 40, 8},
                                           RateCase{"steady_at_sixteenth_steps", 8.0f, 1.0f, 0.0625f, 80, 8},
                                           RateCase{"one_long_step", 8.0f, 1.0f, 4.0f, 1, 8},
                                           RateCase{"several_births_per_step", 64.0f, 0.5f, 0.25f, 12, 32},
                                           RateCase{"short_lived", 4.0f, 0.25f, 0.125f, 16, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, ABirthInsideALongStepHasAlreadyAgedAndFallen) {
  ParticleEffect* fx = MakeEffect();
  fx->shape = ParticleShape::Point;
  // World space and a point shape leave gravity as the sole influence on y, so position can be
  // compared with the plain fall formula.
  fx->simulationSpace = ParticleSimulationSpace::World;
  fx->rateOverTime = 1.0f;
  fx->startLifetime = 10.0f;
  fx->gravityModifier = 1.0f;
  fx->Play();
  fx->Advance(1.5f);  // born at 1.0, so 0.5 s old at the end of the step
  ASSERT_EQ(fx->particleCount(), 1);
  const Particle& p = fx->particles()[0];
  EXPECT_NEAR(p.age, 0.5f, 1e-5f);
  // Half of 9.81 times 0.5 squared is a drop of about 1.226, and the speed is 9.81 times 0.5,
  // about 4.905. Ageing the birth by the whole 1.5 s step, or not at all, would miss both numbers.
  EXPECT_NEAR(p.position.y, -0.5f * 9.81f * 0.25f, 1e-4f);
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4f);
}

TEST_F(ParticleTest, TheSameSeedPlaysTheSameParticles) {
  // Turns on as many random draws as possible, so two effects with one seed agree only if they
  // draw in the same order and the same number of times.
  auto setup = [](ParticleEffect* fx, std::uint32_t seed) {
    fx->randomSeed = seed;
    fx->rateOverTime = 30.0f;
    fx->startLifetime = FloatRange(0.5f, 2.0f);
    fx->startSpeed = FloatRange(1.0f, 4.0f);
    fx->startSize = FloatRange(0.2f, 0.6f);
    fx->startColor = ColorRange(Color(1, 0, 0, 1), Color(0, 0, 1, 1));
    fx->shape = ParticleShape::Sphere;
    fx->gravityModifier = 0.5f;
  };
  ParticleEffect* a = MakeEffect("a");
  ParticleEffect* b = MakeEffect("b");
  ParticleEffect* other = MakeEffect("c");
  setup(a, 11);
  setup(b, 11);
  setup(other, 12);
  for (ParticleEffect* fx : {a, b, other}) fx->Play();
  Frames(60);
  // 60 frames are 1.2 s, about 36 births at 30 per second. The 15 or so younger than 0.5 s cannot
  // have died yet and many older ones survive, so the comparison below has plenty of particles to
  // look at.
  ASSERT_GT(a->particleCount(), 20);
  ASSERT_EQ(a->particleCount(), b->particleCount());
  // A different count already proves a different sequence; otherwise one differing position at the
  // same index is enough.
  bool differs = other->particleCount() != a->particleCount();
  for (int i = 0; i < a->particleCount(); ++i) {
    const Particle& p = a->particles()[static_cast<size_t>(i)];
    const Particle& q = b->particles()[static_cast<size_t>(i)];
    // Exact equality is intended, not nearness: the same seed and the same steps have to repeat
    // the same arithmetic.
    EXPECT_EQ(p.position, q.position);
    EXPECT_EQ(p.velocity, q.velocity);
    EXPECT_EQ(p.lifetime, q.lifetime);
    EXPECT_EQ(p.color, q.color);
    if (i < other->particleCount() && other->particles()[static_cast<size_t>(i)].position != p.position)
      differs = true;
    // Every draw stays inside its range.
    EXPECT_GE(p.lifetime, 0.5f);
    EXPECT_LE(p.lifetime, 2.0f);
    EXPECT_GE(p.startSize, 0.2f);
    EXPECT_LE(p.startSize, 0.6f);
    // Red and blue are blended by a single draw, so whatever one channel loses the other gains and
    // their sum stays 1. Separate draws per channel would break this.
    EXPECT_NEAR(p.startColor.r + p.startColor.b, 1.0f, 1e-5f);
    EXPECT_EQ(p.startColor.g, 0.0f);
  }
  EXPECT_TRUE(differs) << "another seed gives other particles";

  // Replaying with a fixed seed starts the same sequence again.
  a->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  // Play after a stop and clear has to rewind the random sequence to the seed. The check is
  // against a newly built effect, which has no leftover state that could affect its draws.
  a->Play();
  a->Advance(0.1f);
  ASSERT_GT(a->particleCount(), 0);
  ParticleEffect* fresh = MakeEffect("fresh");
  setup(fresh, 11);
  fresh->Play();
  fresh->Advance(0.1f);
  ASSERT_EQ(fresh->particleCount(), a->particleCount());
  EXPECT_EQ(fresh->particles()[0].velocity, a->particles()[0].velocity);
}

TEST_F(ParticleTest, AutoSeedsFollowTheEngineRandomGenerator) {
  // Resets the engine generator on every call, so both runs draw the same automatic seed even
  // though the second effect is a new object. It also makes the result independent of which
  // argument is evaluated first.
  auto run = [this] {
    Random::InitState(99);
    ParticleEffect* fx = MakeEffect();
    fx->useAutoRandomSeed = true;
    fx->startSpeed = FloatRange(1.0f, 5.0f);
    fx->shape = ParticleShape::Sphere;
    fx->Play();
    fx->Emit(3);
    // The third particle is compared because it depends on the draws made for the two before it as
    // well.
    return fx->particles()[2].velocity;
  };
  EXPECT_EQ(run(), run());
}

TEST_F(ParticleTest, BurstsFireAtTheirTimesAndRepeatForTheirCycles) {
  ParticleEffect* fx = MakeEffect();
  fx->looping = false;
  fx->duration = 1.0f;
  fx->startLifetime = 5.0f;
  // Five particles at time 0, in a single cycle; equal minimum and maximum counts take chance out
  // of the totals.
  fx->bursts.push_back({0.0f, 5, 5, 1, 0.01f});
  fx->bursts.push_back({0.5f, 2, 2, 3, 0.1f});  // at 0.5, 0.6 and 0.7
  fx->Play();
  // Absolute times with the total expected there. The loop turns them into step lengths by
  // subtracting the time already reached.
  struct Expect {
    float until;
    int count;
  };
  float t = 0.0f;
  for (const Expect& e :
       {Expect{0.25f, 5}, Expect{0.5f, 7}, Expect{0.65f, 9}, Expect{1.0f, 11}, Expect{3.0f, 11}}) {
    // Totals run 5, then 7 at exactly 0.5 since a burst on the end of a step belongs to that step,
    // then 9 after the one at 0.6, then 11 after 0.7. Nothing is born after the 1 s duration, so
    // 3.0 still shows 11.
    fx->Advance(e.until - t);
    t = e.until;
    EXPECT_EQ(fx->particleCount(), e.count) << "at " << t;
  }
  EXPECT_FALSE(fx->isEmitting()) << "a one-shot cycle is over";
  EXPECT_TRUE(fx->isPlaying()) << "until its particles have died";
  EXPECT_TRUE(fx->IsAlive());
  // Reaches 6.0. The first five died at 5.0 and the last pair, born at 0.7, at 5.7, so the effect
  // can finish.
  fx->Advance(3.0f);
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleTest, LoopingRepeatsBurstsEveryCycleEvenWithinOneLongStep) {
  ParticleEffect* fx = MakeEffect();
  fx->duration = 0.5f;
  // Long enough that nobody dies during the test, so the count is simply three times the number of
  // cycles begun.
  fx->startLifetime = 10.0f;
  fx->bursts.push_back({0.0f, 3, 3, 1, 0.01f});
  fx->Play();
  fx->Advance(1.75f);  // cycles start at 0, 0.5, 1.0 and 1.5
  EXPECT_EQ(fx->particleCount(), 12);
  fx->Advance(0.25f);  // up to 2.0 exactly: the next cycle's burst comes with the next step
  EXPECT_EQ(fx->particleCount(), 12);
  fx->Advance(0.01f);
  EXPECT_EQ(fx->particleCount(), 15);
}

TEST_F(ParticleTest, StopLetsParticlesFinishWhileClearRemovesThem) {
  ParticleEffect* fx = MakeEffect();
  fx->rateOverTime = 20.0f;
  fx->startLifetime = 1.0f;
  fx->Play();
  // The effect is stepped by the engine here, so this also covers the per-frame update, not just
  // direct calls to Advance.
  Frames(26);  // 0.52 s: born at 0.05, 0.10, ... 0.50
  ASSERT_EQ(fx->particleCount(), 10);

  fx->Stop();
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_FALSE(fx->isEmitting());
  EXPECT_TRUE(fx->IsAlive());
  Frames(26);
  EXPECT_EQ(fx->particleCount(), 10) << "none born, none dead yet (the oldest is 0.99 s old)";
  // The oldest particle, born at 0.05, is now 1.01 s old and past its 1 s life.
  Frames(1);
  EXPECT_LT(fx->particleCount(), 10);
  // Brings the clock to 1.66 s, beyond 1.50 when the last particle, born at 0.50, runs out.
  Frames(30);
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_FALSE(fx->IsAlive());

  // Counts away from the birth instants: 0.52 s holds 10 births, 0.64 s holds 12.
  fx->Play();
  Frames(26);
  // Clear drops the 10 particles but leaves the emission clock running. The next births are
  // therefore at 0.55 and 0.60, which is where the 2 after six more frames come from.
  fx->Clear();
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_TRUE(fx->isPlaying()) << "clearing does not stop";
  Frames(6);
  EXPECT_EQ(fx->particleCount(), 2);

  fx->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleTest, PlayingAgainWhilePlayingDoesNotRestartTheCycle) {
  ParticleEffect* fx = MakeEffect();
  fx->duration = 2.0f;
  fx->startLifetime = 5.0f;
  fx->bursts.push_back({0.0f, 4, 4, 1, 0.01f});
  fx->Play();
  fx->Advance(0.5f);
  // A second Play on a running effect must leave its clock alone. A restart would put the time at
  // 0.5 instead of 1.0 and fire the opening burst again, giving 8.
  fx->Play();
  fx->Advance(0.5f);
  EXPECT_NEAR(fx->time(), 1.0f, 1e-5f);
  EXPECT_EQ(fx->particleCount(), 4) << "the burst at 0 did not fire again";
}

TEST_F(ParticleTest, TheBufferNeverGrowsPastMaxParticles) {
  ParticleEffect* fx = MakeEffect();
  // The burst wants 10 and the rate another 100 within 0.1 s, so both sources run into the limit
  // of 4. An explicit Emit obeys the same limit.
  fx->maxParticles = 4;
  fx->bursts.push_back({0.0f, 10, 10, 1, 0.01f});
  fx->rateOverTime = 1000.0f;
  fx->Play();
  fx->Advance(0.1f);
  EXPECT_EQ(fx->particleCount(), 4);
  fx->Emit(3);
  EXPECT_EQ(fx->particleCount(), 4);
  // The limit may be lowered while particles are alive. By the time Emit returns, the four
  // existing ones are gone as well as the new one refused.
  fx->maxParticles = 0;
  fx->Emit(1);
  EXPECT_EQ(fx->particleCount(), 0);
}

TEST_F(ParticleTest, WorldParticlesStayBehindAMovingEmitterLocalOnesGoAlong) {
  for (auto space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
    ParticleEffect* fx = MakeEffect();
    fx->shape = ParticleShape::Point;
    fx->simulationSpace = space;
    // The particle is born at x = 5 and the emitter then moves to 9, with no time passing, so any
    // change in world position comes from the choice of space alone.
    fx->transform()->set_position(Vector3(5.0f, 0.0f, 0.0f));
    fx->Emit(1);
    fx->transform()->set_position(Vector3(9.0f, 0.0f, 0.0f));
    const Vector3 p = fx->particles()[0].position;
    // Stored positions are in the simulation space. World ones can be read as they are; local ones
    // need the emitter's current transform to be compared in the world.
    const Vector3 world = space == ParticleSimulationSpace::World ? p : fx->transform()->TransformPoint(p);
    EXPECT_TRUE(animtest::Near(world, Vector3(space == ParticleSimulationSpace::World ? 5.0f : 9.0f, 0, 0)));
  }
}

TEST_F(ParticleTest, GravityPullsDownInWorldSpaceEvenInATurnedLocalEmitter) {
  ParticleEffect* fx = MakeEffect();
  fx->shape = ParticleShape::Point;
  fx->startLifetime = 10.0f;
  fx->gravityModifier = 2.0f;
  // With this turn the emitter's local down is no longer the world's down. Gravity has to be
  // turned into local space for the particle to fall along world -y.
  fx->transform()->set_eulerAngles(Vector3(0.0f, 0.0f, 90.0f));
  fx->Emit(1);
  // Ten steps must land on the closed result, -0.5 * 2 * 9.81 * 1 = -9.81. Updating velocity first
  // and then moving by it would give about -10.79, so the half-acceleration term matters.
  for (int i = 0; i < 10; ++i) fx->Advance(0.1f);
  const Vector3 world = fx->transform()->TransformPoint(fx->particles()[0].position);
  EXPECT_TRUE(animtest::Near(world, Vector3(0.0f, -0.5f * 2.0f * 9.81f, 0.0f), 1e-3f));
}

TEST_F(ParticleTest, ShapesBirthParticlesWhereTheyShould) {
  struct ShapeCase {
    ParticleShape shape;
    float radius;
    float angle;
  };
  for (const ShapeCase& sc :
       {ShapeCase{ParticleShape::Point, 2.0f, 0.0f}, ShapeCase{ParticleShape::Sphere, 2.0f, 0.0f},
        ShapeCase{ParticleShape::Hemisphere, 2.0f, 0.0f}, ShapeCase{ParticleShape::Cone, 1.5f, 30.0f}}) {
    ParticleEffect* fx = MakeEffect();
    fx->shape = sc.shape;
    fx->shapeRadius = sc.radius;
    fx->coneAngle = sc.angle;
    // At speed 1 the velocity is also the unit direction, so its components can be compared
    // directly with cosines.
    fx->startSpeed = 1.0f;
    fx->Emit(200);
    ASSERT_EQ(fx->particleCount(), 200);
    bool spread = false;
    for (const Particle& p : fx->particles()) {
      EXPECT_NEAR(glm::length(p.velocity), 1.0f, 1e-4f);
      EXPECT_LE(glm::length(p.position), sc.radius + 1e-4f);
      switch (sc.shape) {
        case ParticleShape::Point:
          // The radius of 2 is passed for the point as well and must have no effect: every
          // particle starts at the origin and goes straight forward.
          EXPECT_EQ(p.position, Vector3(0.0f));
          EXPECT_EQ(p.velocity, axis::kForward);
          break;
        case ParticleShape::Hemisphere:
          EXPECT_GE(p.velocity.z, 0.0f);
          break;
        case ParticleShape::Cone:
          EXPECT_EQ(p.position.z, 0.0f);
          // The steepest allowed direction is 30 degrees off forward, so z stays at or above cos
          // 30, about 0.866.
          EXPECT_GE(p.velocity.z, std::cos(glm::radians(sc.angle)) - 1e-4f);
          break;
        default:
          break;
      }
      // Guards against a shape that sends everything straight ahead, which would pass the bounds
      // above. A 30 degree cone can reach 0.5 sideways, enough to cross 0.2, while a point's
      // direction has x = 0.
      if (p.velocity.z < -0.5f || std::abs(p.velocity.x) > 0.2f) spread = true;
    }
    EXPECT_EQ(spread, sc.shape == ParticleShape::Sphere || sc.shape == ParticleShape::Hemisphere ||
                          sc.shape == ParticleShape::Cone);
  }
}

TEST_F(ParticleTest, SizeAndColourChangeOverTheLifetime) {
  ParticleEffect* fx = MakeEffect();
  fx->startSize = 2.0f;
  fx->startColor = Color(1.0f, 0.5f, 0.0f, 1.0f);
  fx->sizeOverLifetimeEnd = 0.0f;
  fx->colorOverLifetimeEnd = Color(1.0f, 1.0f, 1.0f, 0.0f);
  fx->startLifetime = 2.0f;
  fx->Emit(1);
  // A quarter of the 2 s life. The end values act as multipliers that start at 1: size is 2 * 0.75
  // = 1.5 and alpha 1 * 0.75. Green stays 0.5 because its multiplier is 1 throughout; blending
  // towards the end colour itself would give 0.625.
  fx->Advance(0.5f);
  const Particle& p = fx->particles()[0];
  EXPECT_NEAR(p.size, 1.5f, 1e-5f);
  EXPECT_NEAR(p.color.a, 0.75f, 1e-5f);
  EXPECT_NEAR(p.color.g, 0.5f, 1e-5f);
}

TEST_F(ParticleTest, PlayOnAwakeAndDeactivation) {
  GameObject* go = Make("fx");
  // Deactivated before the component is added, so waking is put off until the object is first
  // switched on.
  go->SetActive(false);
  auto* fx = go->AddComponent<ParticleEffect>();
  EXPECT_FALSE(fx->isPlaying()) << "an inactive object does not play";
  go->SetActive(true);
  EXPECT_TRUE(fx->isPlaying());
  Frames(50);
  EXPECT_GT(fx->particleCount(), 0);
  go->SetActive(false);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(fx->particleCount(), 0) << "a pooled copy comes back clean";

  ParticleEffect* quiet = MakeEffect();
  // Switching an object off and on must not start an effect whose playOnAwake is off.
  quiet->gameObject()->SetActive(false);
  quiet->gameObject()->SetActive(true);
  EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(ParticleTest, StopActionsRunOnceTheLastParticleHasDied) {
  ParticleEffect* disabling = MakeEffect("disabling");
  ParticleEffect* destroying = MakeEffect("destroying");
  // Turns false once the object is destroyed, so the test can ask about it without touching the
  // effect's own pointer, which is dead by then.
  Ref<GameObject> destroyed(destroying->gameObject());
  for (ParticleEffect* fx : {disabling, destroying}) {
    fx->looping = false;
    fx->duration = 0.2f;
    fx->startLifetime = 0.5f;
    fx->bursts.push_back({0.0f, 3, 3, 1, 0.01f});
  }
  disabling->stopAction = ParticleStopAction::Disable;
  destroying->stopAction = ParticleStopAction::Destroy;
  disabling->Play();
  destroying->Play();
  Frames(20);  // 0.4 s
  EXPECT_TRUE(disabling->gameObject()->activeSelf());
  EXPECT_TRUE(destroyed);
  // Emission ended at 0.2 s but the burst lives until 0.5 s. At 0.4 s both objects must still be
  // there; at 0.6 s both actions have run.
  Frames(10);
  EXPECT_FALSE(disabling->gameObject()->activeSelf());
  EXPECT_FALSE(destroyed);
}

TEST_F(ParticleTest, WithChildrenReachesTheEffectsBelow) {
  ParticleEffect* parent = MakeEffect("explosion");
  ParticleEffect* child = MakeEffect("smoke", parent->transform());
  // The holder between them has no effect of its own, so the search has to go through plain
  // objects to reach this one.
  ParticleEffect* grandchild = MakeEffect("sparks", Make("holder", parent->transform())->transform());
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  EXPECT_TRUE(grandchild->isPlaying());
  parent->Stop(false);
  EXPECT_FALSE(parent->isPlaying());
  EXPECT_TRUE(child->isPlaying());
  EXPECT_FALSE(parent->IsAlive(false));
  EXPECT_TRUE(parent->IsAlive(true)) << "the children are still emitting";
  parent->Stop();
  EXPECT_FALSE(grandchild->isPlaying());
  // Gives the stopped grandchild particles of its own, so the Clear on the parent has something to
  // remove below it.
  grandchild->Emit(2);
  parent->Clear();
  EXPECT_EQ(grandchild->particleCount(), 0);
  parent->Play(false);
  EXPECT_FALSE(child->isPlaying());
}

}  // namespace

// Where nothing is drawn the particles are not moved, but they are born, die and stop their
// effect on the same frames as where they are drawn, from the same draws.
TEST_F(ParticleTest, WithoutPicturesTheParticlesOnlyAgeAndTheEffectEndsOnTheSameFrame) {
  // What one run leaves for comparison: the particle count after every frame, whether the object
  // is still active, and an early position sample.
  struct Run {
    std::vector<int> counts;
    bool activeAtEnd = true;
    Vector3 firstPosition{0.0f};
  };
  // Plays the same effect with drawing on or off. The seed set by MakeEffect is the same each
  // time, so any difference in counts must come from the drawing switch.
  auto play = [this](bool drawn, ParticleShape shape) {
    eng.set_drawsPictures(drawn);
    ParticleEffect* fx = MakeEffect(drawn ? "drawn" : "undrawn");
    fx->shape = shape;
    fx->looping = false;
    fx->duration = 0.5f;
    fx->rateOverTime = 40.0f;
    fx->startLifetime = FloatRange(0.1f, 0.6f);
    fx->startSpeed = 3.0f;
    fx->gravityModifier = 1.0f;
    // A burst of 3 to 6 makes even the number of births random, so a skipped draw would shift the
    // counts visibly.
    fx->bursts = {ParticleBurst{0.0f, 3, 6, 1, 0.01f}};
    fx->stopAction = ParticleStopAction::Disable;
    fx->Play();
    Run run;
    // 70 frames are 1.4 s, beyond the 1.1 s at which the last possible particle dies: 0.5 s of
    // emission plus a life of 0.6 s.
    for (int i = 0; i < 70; ++i) {
      Frames(1);
      run.counts.push_back(fx->particleCount());
      // Sampled after 0.12 s. Births from the last 0.1 s cannot have died yet, so there is a
      // particle to read.
      if (i == 5 && fx->particleCount() > 0) run.firstPosition = fx->particles()[0].position;
    }
    run.activeAtEnd = fx->gameObject()->activeSelf();
    return run;
  };
  // The cone draws once more per particle than the others.
  for (ParticleShape shape : {ParticleShape::Cone, ParticleShape::Sphere, ParticleShape::Point}) {
    SCOPED_TRACE(static_cast<int>(shape));
    const Run drawn = play(true, shape);
    const Run undrawn = play(false, shape);
    // Compared frame by frame. If the undrawn run left out the draws for birth position or
    // direction, later lifetimes would come from other random numbers and the counts would drift
    // apart.
    EXPECT_EQ(undrawn.counts, drawn.counts);
    EXPECT_GT(*std::max_element(drawn.counts.begin(), drawn.counts.end()), 10);
    EXPECT_EQ(drawn.counts.back(), 0);
    EXPECT_FALSE(drawn.activeAtEnd) << "the effect switched its object off once its last particle died";
    EXPECT_FALSE(undrawn.activeAtEnd);
    EXPECT_NE(drawn.firstPosition, Vector3(0.0f)) << "drawn particles fly";
    EXPECT_EQ(undrawn.firstPosition, Vector3(0.0f)) << "undrawn ones are not moved";
  }
}
