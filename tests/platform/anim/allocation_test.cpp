// Counts heap allocations while warm frames run: the per-frame paths of the animator,
// particles, physics, ray casts, constraints and camera must not allocate.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "anim_test_util.hpp"
#include "platform/anim/aim_constraint.hpp"
#include "platform/anim/animation_event_receiver.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/box_collider.hpp"
#include "platform/anim/camera.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/anim/physics.hpp"
#include "platform/anim/position_constraint.hpp"
#include "platform/anim/rigidbody.hpp"
#include "platform/anim/sphere_collider.hpp"

namespace {
// Counts calls to the replaced operator new below. It is atomic because these operators serve the
// whole test program, whichever thread allocates.
std::atomic<std::size_t> g_Allocations{0};
}

// GCC pairs the inlined replacement new with free and warns; the pair is consistent.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  // Relaxed order is enough: the test needs just the count, and no other data is published through
  // it.
  g_Allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be mistaken for a lack of memory here; asking for at
  // least one byte avoids that.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted once and not twice.
void* operator new[](std::size_t n) { return operator new(n); }
// The nothrow form must count too, or allocations made through it would go unnoticed. It reports
// failure by returning null.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  g_Allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
// Memory from the operators above comes from malloc, so each delete form has to hand it to free.
// Releases are not counted.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace engine;

namespace {

// What game code does every frame with these pieces.
class Gunner : public Behaviour, public IAnimationEventReceiver {
  ENGINE_COMPONENT(Gunner)
 public:
  Ref<Rigidbody> debris;
  int events = 0;
  int hits = 0;
  float screenX = 0.0f;
  void Update() override {
    if (auto hit = Physics::Raycast(transform()->position(), axis::kForward, 1000.0f)) {
      // Adds 1 for a hit at a positive distance and 0 otherwise, so a hit at distance zero does
      // not count as proof of work.
      hits += hit->distance > 0.0f;
    }
    if (Camera* cam = Camera::main()) {
      // Goes from a screen point to a ray and back from a point 50 units along it, which runs both
      // camera conversions in one frame.
      const Ray ray = cam->ScreenPointToRay(Vector3(100.0f, 200.0f, 0.0f));
      screenX = cam->WorldToScreenPoint(ray.GetPoint(50.0f)).x;
    }
    auto* animator = gameObject()->GetComponent<Animator>();
    // Keeps the animator switching between idle and hit during the measured frames. A trigger set
    // while hit is still playing waits until idle can use it.
    if (Time::frameCount() % 7 == 0) animator->SetTrigger("hit");
  }
  void FixedUpdate() override {
    // The reference is empty until the test assigns a piece.
    if (debris) debris->AddRelativeTorque(Vector3(0.0f, 1.0f, 0.0f));
  }
  void OnAnimationEvent(const AnimationEvent&) override { ++events; }
};

class AllocationTest : public animtest::EngineTest {};

// Builds a scene that uses all the listed systems, runs it until its buffers have grown, then
// measures. The checks at the end guard against a pass that comes from frames which did nothing.
TEST_F(AllocationTest, WarmFramesDoNotAllocate) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("idle", 0.3f, true);
  controller->AddState("hit", 0.1f, false);
  controller->AddTransition("idle", "hit", "hit");
  controller->AddExitTransition("hit", "idle");
  controller->clip("idle")->AddEventAtNormalizedTime(0.0f, "start");
  controller->clip("idle")->AddEventAtNormalizedTime(0.5f, "mid");
  controller->clip("hit")->AddEventAtNormalizedTime(1.0f, "hitEnd");

  GameObject* ship = Make("ship");
  auto* animator = ship->AddComponent<Animator>();
  animator->set_runtimeAnimatorController(controller);
  int callbacks = 0;
  // Events go both to this callback and to the Gunner on the same object; the two counters check
  // both routes.
  animator->SetEventCallback([&callbacks](const AnimationEvent&) { ++callbacks; });
  auto* gunner = ship->AddComponent<Gunner>();

  GameObject* target = Make("target");
  target->transform()->set_position(Vector3(0, 0, 50));
  target->AddComponent<BoxCollider>()->size = Vector3(10.0f);
  for (int i = 0; i < 20; ++i) {
    GameObject* piece = Make("piece");
    // Pieces start 1 unit apart with a radius of 0.2, so they do not overlap at the start.
    piece->transform()->set_position(Vector3(static_cast<float>(i), 0, 20));
    piece->AddComponent<SphereCollider>()->radius = 0.2f;
    auto* rb = piece->AddComponent<Rigidbody>();
    rb->drag = 0.1f;
    rb->AddForce(Vector3(0, 10, 0), ForceMode::VelocityChange);
    // The first piece is the one that Gunner turns and the camera follows, so the pieces must
    // exist before the camera is set up.
    if (i == 0) gunner->debris = rb;
  }

  // One effect for each simulation space, so that both are measured.
  for (auto space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
    auto* fx = Make("fx")->AddComponent<ParticleEffect>();
    fx->simulationSpace = space;
    fx->rateOverTime = 200.0f;
    fx->startLifetime = FloatRange(0.2f, 0.6f);
    fx->duration = 0.5f;
    fx->bursts.push_back({0.1f, 5, 20, 0, 0.05f});
    fx->maxParticles = 100;
    fx->gravityModifier = 1.0f;
  }

  GameObject* cam = Make("camera");
  // Lets Camera::main() find this camera. Without a main camera Gunner would skip its screen
  // conversions and screenX would stay 0.
  cam->set_tag("MainCamera");
  cam->AddComponent<Camera>();
  auto* follow = cam->AddComponent<PositionConstraint>();
  follow->AddSource({gunner->debris->transform(), 1.0f});
  follow->translationOffset = Vector3(0, 3, -10);
  auto* aim = cam->AddComponent<AimConstraint>();
  aim->AddSource({target->transform(), 1.0f});
  aim->rotationAxis = Axes::X | Axes::Y;

  // The warm-up: 120 frames of 0.02 s are 2.4 s, in which allocations are allowed. The 300 frames
  // that follow are 6 s and must make none.
  Frames(120);
  const std::size_t before = g_Allocations.load();
  Frames(300);
  // Read before the first EXPECT, so that memory used by the test framework's checks is not
  // counted.
  const std::size_t after = g_Allocations.load();
  EXPECT_EQ(after - before, 0u);
  // The frames really did the work.
  EXPECT_GT(gunner->events, 20);
  // These counters have been running since the first warm-up frame, so they cover both stretches.
  EXPECT_GT(callbacks, 20);
  EXPECT_GT(gunner->hits, 0);
  EXPECT_GT(gunner->screenX, 0.0f);
  EXPECT_NE(gunner->debris->angularVelocity, Vector3(0.0f));
}

}  // namespace
