/*
 * Drives rigid bodies through whole engine frames and compares the outcome with formulas worked
 * out by hand. The fixture supplies the engine, scene and physics world; a test makes a body, sets
 * its fields or queues forces and moves, runs frames, then reads pose and velocities back. Queued
 * input takes effect in the next fixed step, so a test has to run Frames before it can see motion.
 * The expected numbers rest on a step of 0.02 s and on updating velocity before position. The last
 * test does without the fixture, because it needs an engine with no world.
 */
#include "platform/anim/rigidbody.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "anim_test_util.hpp"
#include "platform/anim/box_collider.hpp"
#include "platform/anim/sphere_collider.hpp"

using namespace engine;
using animtest::EngineTest;
using animtest::Near;

namespace {

class RigidbodyTest : public EngineTest {
 protected:
  // The tests count on a new body being at rest at the world origin, with gravity on, a mass of 1
  // and no linear drag, and set only what differs.
  Rigidbody* MakeBody(const std::string& name = "debris") { return Make(name)->AddComponent<Rigidbody>(); }
};

TEST_F(RigidbodyTest, PhysicsWorldIsInstalledOnceAndFoundThroughTheEngine) {
  EXPECT_EQ(&PhysicsWorld::Install(eng), &physics);
  EXPECT_EQ(PhysicsWorld::Current(), &physics);
  EXPECT_EQ(eng.GetSystem<PhysicsWorld>(), &physics);
  // A frame of the default length runs exactly one fixed step; the other tests rely on this to
  // count steps in frames.
  Frames(3);
  EXPECT_EQ(physics.stepCount(), 3);
}

TEST_F(RigidbodyTest, FreeFallMatchesTheClosedFormOfTheStep) {
  Rigidbody* body = MakeBody();
  body->velocity = Vector3(3.0f, 10.0f, 0.0f);
  const int n = 50;  // 1 s
  Frames(n);
  const float dt = Time::fixedDeltaTime();
  const Vector3 g = physics.gravity;
  const Vector3 v0(3.0f, 10.0f, 0.0f);
  // Semi-implicit Euler: v_n = v0 + n g dt, p_n = n dt v0 + g dt² n (n + 1) / 2.
  EXPECT_TRUE(Near(body->velocity, v0 + g * (n * dt), 1e-4f));
  // Step k moves the body by (v0 + k g dt) dt, so the gravity terms add up 1 + 2 + ... + n. For n
  // = 50 that is 1275 * 0.0004 = 0.51 g, against 0.5 g for a continuous fall. Moving before
  // accelerating would give 0.49 g and fail here.
  const Vector3 discrete = v0 * (n * dt) + g * (dt * dt * n * (n + 1) * 0.5f);
  EXPECT_TRUE(Near(body->position(), discrete, 1e-4f));
  // Against the continuous fall the step is off by g dt t / 2 at most.
  const float t = n * dt;
  const Vector3 continuous = v0 * t + 0.5f * g * t * t;
  EXPECT_TRUE(Near(body->position(), continuous, glm::length(g) * dt * t * 0.5f + 1e-4f));
}

TEST_F(RigidbodyTest, DragDecaysSpeedAndCapsTheFall) {
  struct Case {
    float drag;
    float seconds;
  };
  for (const Case& c : {Case{0.5f, 1.0f}, Case{2.0f, 1.0f}, Case{5.0f, 0.5f}}) {
    Rigidbody* body = MakeBody();
    body->useGravity = false;
    body->drag = c.drag;
    body->velocity = Vector3(0.0f, 0.0f, 20.0f);
    // Rounded, not truncated: the quotient of two floats can land just under a whole number, and a
    // lost step would spoil the power below.
    const int n = static_cast<int>(std::lround(c.seconds / kStep));
    Frames(n);
    const float dt = Time::fixedDeltaTime();
    // Drag divides the speed by 1 + drag * dt in each step. The first case gives 20 / 1.01^50 =
    // 12.16, where the continuous decay gives 12.13.
    const float expected = 20.0f / std::pow(1.0f + c.drag * dt, static_cast<float>(n));
    EXPECT_NEAR(body->velocity.z, expected, 1e-3f) << "drag " << c.drag;
    // Near the continuous e^(-k t): each step loses about (k dt)² / 2 of the exponent.
    const float continuous = 20.0f * std::exp(-c.drag * c.seconds);
    EXPECT_NEAR(body->velocity.z, continuous,
                continuous * (std::exp(c.drag * c.drag * dt * c.seconds * 0.5f) - 1.0f))
        << "drag " << c.drag;
    scene.DestroyImmediate(body->gameObject());
  }

  Rigidbody* falling = MakeBody();
  falling->drag = 4.0f;
  Frames(400);
  // The speed settles where a step changes nothing: v = (v + g dt) / (1 + drag dt), which solves
  // to g / drag for any dt. That needs gravity to be added before drag divides; the other order
  // would settle g dt faster.
  EXPECT_NEAR(falling->velocity.y, physics.gravity.y / 4.0f, 1e-3f) << "terminal speed is g / drag";
}

TEST_F(RigidbodyTest, ForceModesScaleByMassAndTimeAsNamed) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one step, for 10 units on a 2 kg body
  };
  const float dt = Time::fixedDeltaTime();
  // With dt = 0.02 the expected speeds are 0.1, 0.2, 5 and 10. Force and Impulse divide by the
  // mass; Force and Acceleration multiply by the step.
  for (const Case& c : {Case{ForceMode::Force, 10.0f / 2.0f * dt}, Case{ForceMode::Acceleration, 10.0f * dt},
                        Case{ForceMode::Impulse, 10.0f / 2.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
    Rigidbody* body = MakeBody();
    body->useGravity = false;
    body->mass = 2.0f;
    body->AddForce(Vector3(10.0f, 0.0f, 0.0f), c.mode);
    EXPECT_EQ(body->velocity, Vector3(0.0f)) << "forces wait for the step";
    Frames(1);
    EXPECT_NEAR(body->velocity.x, c.expectedSpeed, 1e-5f) << static_cast<int>(c.mode);
    // No new force is added here, so a pending force that was not cleared after its step would
    // double the speed.
    Frames(1);
    EXPECT_NEAR(body->velocity.x, c.expectedSpeed, 1e-5f) << "a force lasts one step";
    scene.DestroyImmediate(body->gameObject());
  }
}

TEST_F(RigidbodyTest, RelativeForcesAndTorquesTurnWithTheBody) {
  Rigidbody* body = MakeBody();
  body->useGravity = false;
  body->angularDrag = 0.0f;
  body->transform()->set_eulerAngles(Vector3(0.0f, 90.0f, 0.0f));  // local +Z is world +X
  body->AddRelativeForce(Vector3(0.0f, 0.0f, 1.0f), ForceMode::VelocityChange);
  // VelocityChange leaves the inertia out, so a torque of 1 about local Z becomes 1 rad/s about
  // world X.
  body->AddRelativeTorque(Vector3(0.0f, 0.0f, 1.0f), ForceMode::VelocityChange);
  Frames(1);
  EXPECT_TRUE(Near(body->velocity, Vector3(1.0f, 0.0f, 0.0f)));
  EXPECT_TRUE(Near(body->angularVelocity, Vector3(1.0f, 0.0f, 0.0f)));
  // Spinning about world X at 1 rad/s turns the body by that much per second.
  const Quaternion start = Euler(0.0f, 90.0f, 0.0f);
  // One step has already run, so 49 more make 50 steps: 1 s, and a turn of 1 radian.
  Frames(49);
  // The turn stands on the left because its axis is a world axis; on the right it would be about
  // the body's own X.
  const Quaternion expected = glm::angleAxis(1.0f, axis::kRight) * start;
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::abs(glm::dot(body->rotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, TorqueGoesThroughTheInertiaAndSpinIsCapped) {
  Rigidbody* body = MakeBody();
  body->useGravity = false;
  body->angularDrag = 0.0f;
  BoxCollider* box = body->gameObject()->AddComponent<BoxCollider>();
  box->size = Vector3(1.0f, 2.0f, 3.0f);
  // With no tensor set by hand, it comes from the collider: mass times the squares of the two
  // other sides, over 12. For y that is (1 + 9) / 12 = 0.833, so the angular impulse of 0.5 below
  // gives 0.6 rad/s.
  const Vector3 inertia = body->inertiaTensor();
  EXPECT_NEAR(inertia.x, (4.0f + 9.0f) / 12.0f, 1e-5f);
  EXPECT_NEAR(inertia.y, (1.0f + 9.0f) / 12.0f, 1e-5f);
  EXPECT_NEAR(inertia.z, (1.0f + 4.0f) / 12.0f, 1e-5f);
  body->AddTorque(Vector3(0.0f, 0.5f, 0.0f), ForceMode::Impulse);
  Frames(1);
  EXPECT_NEAR(body->angularVelocity.y, 0.5f / inertia.y, 1e-4f);

  // The flying turret's 500 of relative torque: far past the cap of 7 rad/s.
  body->AddRelativeTorque(Vector3(300.0f, 0.0f, 400.0f), ForceMode::Impulse);
  Frames(1);
  // The cap applies to the length of the vector. Clamping x and z to 7 one by one would leave
  // about 9.9.
  EXPECT_NEAR(glm::length(body->angularVelocity), body->maxAngularVelocity, 1e-4f);

  // A tensor set by hand replaces the one from the box: 1 / 2 gives 0.5 rad/s, where the box would
  // give 1 / 1.083 = 0.92. Being equal on all axes, it also makes the result independent of how
  // far the body has turned by now.
  body->set_inertiaTensor(Vector3(2.0f));
  body->angularVelocity = Vector3(0.0f);
  body->AddTorque(Vector3(1.0f, 0.0f, 0.0f), ForceMode::Impulse);
  Frames(1);
  EXPECT_NEAR(body->angularVelocity.x, 0.5f, 1e-5f);

  Rigidbody* ball = MakeBody("ball");
  ball->mass = 2.0f;
  ball->gameObject()->AddComponent<SphereCollider>()->radius = 1.0f;
  EXPECT_TRUE(Near(ball->inertiaTensor(), Vector3(0.4f * 2.0f)));
}

TEST_F(RigidbodyTest, AngularDragSlowsTheSpin) {
  Rigidbody* body = MakeBody();
  body->useGravity = false;
  body->angularDrag = 1.0f;
  body->angularVelocity = Vector3(0.0f, 4.0f, 0.0f);
  Frames(50);
  // 1.02^50 is about 2.69, which leaves 1.49 rad/s of the 4.
  EXPECT_NEAR(body->angularVelocity.y, 4.0f / std::pow(1.0f + Time::fixedDeltaTime(), 50.0f), 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodiesAreNotIntegrated) {
  Rigidbody* body = MakeBody();
  body->isKinematic = true;
  body->velocity = Vector3(1.0f, 2.0f, 3.0f);
  body->angularVelocity = Vector3(0.0f, 3.0f, 0.0f);
  body->AddForce(Vector3(100.0f), ForceMode::VelocityChange);
  Frames(25);
  EXPECT_EQ(body->position(), Vector3(0.0f));
  EXPECT_EQ(body->rotation(), Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(body->velocity, Vector3(1.0f, 2.0f, 3.0f)) << "forces on a kinematic body are dropped";

  // Made dynamic later, it flies with the velocity it was given, not the dropped force.
  body->isKinematic = false;
  body->useGravity = false;
  Frames(1);
  EXPECT_TRUE(Near(body->position(), Vector3(1.0f, 2.0f, 3.0f) * Time::fixedDeltaTime()));
}

TEST_F(RigidbodyTest, MovesAreAppliedAtTheNextFixedStep) {
  Rigidbody* body = MakeBody();
  body->isKinematic = true;
  body->MovePosition(Vector3(4.0f, 5.0f, 6.0f));
  body->MoveRotation(Euler(0.0f, 45.0f, 0.0f));
  EXPECT_TRUE(body->hasPendingMove());
  EXPECT_EQ(body->position(), Vector3(0.0f));
  Frames(1, 0.01f);  // a frame without a fixed step
  EXPECT_EQ(body->position(), Vector3(0.0f));
  Frames(1, 0.01f);  // the accumulator reaches one step
  EXPECT_TRUE(Near(body->position(), Vector3(4.0f, 5.0f, 6.0f)));
  EXPECT_NEAR(std::abs(glm::dot(body->rotation(), Euler(0.0f, 45.0f, 0.0f))), 1.0f, 1e-6f);
  EXPECT_FALSE(body->hasPendingMove());

  // A dynamic body is moved first, then integrated from there.
  Rigidbody* dynamic = MakeBody("dynamic");
  dynamic->useGravity = false;
  dynamic->velocity = Vector3(0.0f, 0.0f, 50.0f);
  dynamic->MovePosition(Vector3(10.0f, 0.0f, 0.0f));
  Frames(1);
  // The z of 1 is 50 * 0.02, travelled after the move. Integrating first and then moving would
  // leave z at 0.
  EXPECT_TRUE(Near(dynamic->position(), Vector3(10.0f, 0.0f, 1.0f)));
}

TEST_F(RigidbodyTest, BodiesOnInactiveObjectsOrDisabledStayPut) {
  Rigidbody* inactive = MakeBody("inactive");
  Rigidbody* disabled = MakeBody("disabled");
  Rigidbody* floating = MakeBody("floating");
  inactive->gameObject()->SetActive(false);
  disabled->set_enabled(false);
  floating->useGravity = false;
  // Gravity would pull the first two bodies down if the step did not skip them; the third is
  // active but has nothing acting on it.
  Frames(10);
  EXPECT_EQ(inactive->position(), Vector3(0.0f));
  EXPECT_EQ(disabled->position(), Vector3(0.0f));
  EXPECT_EQ(floating->position(), Vector3(0.0f));
  inactive->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_LT(inactive->position().y, 0.0f);
}

TEST_F(RigidbodyTest, AChildBodyFallsInWorldSpace) {
  GameObject* ship = Make("ship");
  ship->transform()->set_eulerAngles(Vector3(0.0f, 0.0f, 90.0f));
  ship->transform()->set_localScale(Vector3(2.0f));
  Rigidbody* part = Make("part", ship->transform())->AddComponent<Rigidbody>();
  Frames(10);
  const float dt = Time::fixedDeltaTime();
  // The factor 55 is 1 + 2 + ... + 10. Gravity applied to the local position would instead send
  // the part along world X, at twice the distance because of the parent's scale.
  EXPECT_TRUE(Near(part->position(), Vector3(0.0f, physics.gravity.y * dt * dt * 55.0f, 0.0f)));
}

TEST_F(RigidbodyTest, ABodyAtRestKeepsItsExactLocalPoseUnderATurnedParent) {
  GameObject* ship = Make("ship");
  ship->transform()->set_position(Vector3(3, 4, 5));
  ship->transform()->set_eulerAngles(Vector3(0, 33, 7));
  ship->transform()->set_localScale(Vector3(1.7f));
  Rigidbody* turret = Make("turret", ship->transform())->AddComponent<Rigidbody>();
  turret->useGravity = false;
  turret->transform()->set_localPosition(Vector3(0.3f, 1.1f, -2.7f));
  turret->transform()->set_localEulerAngles(Vector3(0, 90, 0));
  const Vector3 local = turret->transform()->localPosition();
  const Quaternion rot = turret->transform()->localRotation();
  // Converting a pose to world space and back under such a parent can change the last bits. A
  // resting body written back in each step could drift, so the comparisons below are exact.
  Frames(500);
  EXPECT_EQ(turret->transform()->localPosition(), local);
  EXPECT_EQ(turret->transform()->localRotation(), rot);
}

TEST(RigidbodyWithoutWorld, NothingMovesUntilAWorldIsInstalled) {
  Engine eng;
  Rigidbody* body = eng.scene().CreateGameObject("b")->AddComponent<Rigidbody>();
  // This has to hold after the fixture tests too, so their world must not stay current once they
  // are over.
  EXPECT_EQ(PhysicsWorld::Current(), nullptr);
  for (int i = 0; i < 5; ++i) eng.Tick(0.02f);
  EXPECT_EQ(body->position(), Vector3(0.0f));
}

}  // namespace
