/*
 * Checks that instantiating an object tree gives an independent copy, then covers the mesh
 * builders and renderer visibility. SetUp builds a ship whose components refer to each other and
 * to one transform outside it, and runs it long enough to gather runtime state. One test inspects
 * the copy before a frame has passed; the other destroys the template and runs frames to show that
 * the copy needs nothing from it. The mesh test needs no engine, and the renderer test makes its
 * own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "anim_test_util.hpp"
#include "platform/anim/aim_constraint.hpp"
#include "platform/anim/animation_event_receiver.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/box_collider.hpp"
#include "platform/anim/camera.hpp"
#include "platform/anim/mesh_renderer.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/anim/physics.hpp"
#include "platform/anim/position_constraint.hpp"
#include "platform/anim/rigidbody.hpp"
#include "platform/anim/sprite_renderer.hpp"
#include "platform/anim/world_text.hpp"

using namespace engine;
using animtest::EngineTest;
using animtest::Near;

namespace {

// Being both a component and a receiver, it hears the clip events of the Animator on its own
// object.
class Counter : public Behaviour, public IAnimationEventReceiver {
  ENGINE_COMPONENT(Counter)
 public:
  int events = 0;
  void OnAnimationEvent(const AnimationEvent&) override { ++events; }
};

// A ship template as a scene builder would make one, every piece referring inside itself.
class CloneTest : public EngineTest {
 protected:
  // Order matters here: the turret and the anchor must exist before the camera's constraints can
  // refer to them. The pointers kept in the fixture belong to the template, not to a clone.
  void SetUp() override {
    world = Make("harbour")->transform();
    world->set_position(Vector3(0, 50, 0));

    ship = Make("ship");
    ship->transform()->set_position(Vector3(0, 0, 100));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("idle", 1.0f, true);
    controller->AddState("hit", 0.5f, false);
    controller->AddTransition("idle", "hit", "hit");
    // Half of a one-second clip, so the event falls at 0.5 s of each idle loop.
    controller->clip("idle")->AddEventAtNormalizedTime(0.5f, "bob");
    animator = ship->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(controller);
    // The callback captures the fixture, so if a clone inherited it, the clone's events would
    // raise templateCallbacks as well.
    animator->SetEventCallback([this](const AnimationEvent&) { ++templateCallbacks; });
    ship->AddComponent<Counter>();

    GameObject* turret = Make("turret", ship->transform());
    turret->transform()->set_localPosition(Vector3(0, 2, 0));
    body = turret->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->mass = 3.0f;
    // Motion is runtime state that a clone must not inherit, unlike the two settings above it.
    body->velocity = Vector3(0, 9, 0);
    // The cube reaches 2 units each way from the turret's centre, which is where the tests aim
    // their rays.
    turret->AddComponent<BoxCollider>()->size = Vector3(4.0f);
    turret->set_layer(8);

    GameObject* fx = Make("muzzle", turret->transform());
    effect = fx->AddComponent<ParticleEffect>();
    // The 30 frames at the end of SetUp last about 0.6 s, well short of the 3 s lifetime, so
    // particles are still alive when a test begins.
    effect->rateOverTime = 50.0f;
    effect->startLifetime = 3.0f;

    anchor = Make("cameraAnchor", ship->transform())->transform();
    anchor->set_localPosition(Vector3(0, 10, -30));
    GameObject* cam = Make("camera", ship->transform());
    follow = cam->AddComponent<PositionConstraint>();
    follow->AddSource({anchor, 1.0f});
    // With weight 0 the harbour, at height 50, does not pull on the camera; the entry is there for
    // its reference.
    follow->AddSource({world, 0.0f});  // outside the template: stays as it is
    aim = cam->AddComponent<AimConstraint>();
    aim->AddSource({turret->transform(), 1.0f});
    // This mode reads the up direction from the anchor's rotation, which adds a reference held
    // outside the source list for cloning to redirect.
    aim->worldUpType = AimConstraint::WorldUpType::ObjectRotationUp;
    aim->worldUpObject = anchor;
    cam->AddComponent<Camera>()->fieldOfView = 42.0f;

    auto hull = std::make_shared<Mesh>();
    hull->AddQuad(Vector3(0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0), Color(1));
    auto* mr = ship->AddComponent<MeshRenderer>();
    mr->mesh = hull;
    mr->material = Material{"hull_red", Color(1, 0, 0, 1)};
    // Switched off because that is not the default, so a clone that lost the flag would show.
    mr->set_enabled(false);
    ship->AddComponent<SpriteRenderer>()->sprite = "flag";
    ship->AddComponent<WorldText>()->text = "Lv 5";

    Frames(30);  // the template has lived a while: its state must not carry over
  }

  Transform* world = nullptr;
  GameObject* ship = nullptr;
  Animator* animator = nullptr;
  Rigidbody* body = nullptr;
  ParticleEffect* effect = nullptr;
  Transform* anchor = nullptr;
  PositionConstraint* follow = nullptr;
  AimConstraint* aim = nullptr;
  int templateCallbacks = 0;
};

TEST_F(CloneTest, AClonesReferencesPointIntoTheCloneAndItsStateStartsFresh) {
  // No frame runs before the copy is made, so the trigger is still pending on the template at that
  // moment.
  animator->SetTrigger("hit");
  ASSERT_GT(effect->particleCount(), 0);
  GameObject* copy = scene.Instantiate(*ship);
  copy->transform()->set_position(Vector3(40, 0, 100));
  Transform* copyAnchor = copy->transform()->Find("cameraAnchor");
  Transform* copyTurret = copy->transform()->Find("turret");
  ASSERT_NE(copyAnchor, nullptr);
  ASSERT_NE(copyTurret, nullptr);

  auto* copyFollow = copy->transform()->Find("camera")->gameObject()->GetComponent<PositionConstraint>();
  EXPECT_EQ(copyFollow->GetSource(0).sourceTransform.Get(), copyAnchor);
  EXPECT_EQ(copyFollow->GetSource(1).sourceTransform.Get(), world);
  auto* copyAim = copy->transform()->Find("camera")->gameObject()->GetComponent<AimConstraint>();
  EXPECT_EQ(copyAim->GetSource(0).sourceTransform.Get(), copyTurret);
  EXPECT_EQ(copyAim->worldUpObject.Get(), copyAnchor);
  EXPECT_EQ(copy->transform()->Find("camera")->gameObject()->GetComponent<Camera>()->fieldOfView, 42.0f);

  auto* copyAnimator = copy->GetComponent<Animator>();
  EXPECT_EQ(copyAnimator->runtimeAnimatorController(), animator->runtimeAnimatorController())
      << "shared asset";
  EXPECT_EQ(copyAnimator->currentStateName(), "idle");
  // Exact equality is fine: no frame has advanced the clone since it was made.
  EXPECT_EQ(copyAnimator->normalizedTime(), 0.0f);
  EXPECT_FALSE(copyAnimator->IsTriggerSet("hit"));

  auto* copyBody = copyTurret->gameObject()->GetComponent<Rigidbody>();
  EXPECT_EQ(copyBody->mass, 3.0f);
  EXPECT_TRUE(copyBody->isKinematic);
  EXPECT_EQ(copyBody->velocity, Vector3(0.0f)) << "a clone starts at rest";

  auto* copyEffect = copyTurret->Find("muzzle")->gameObject()->GetComponent<ParticleEffect>();
  EXPECT_EQ(copyEffect->rateOverTime, 50.0f);
  EXPECT_EQ(copyEffect->particleCount(), 0) << "live particles are not copied";
  EXPECT_TRUE(copyEffect->isPlaying()) << "played on awake like the template";

  auto* copyRenderer = copy->GetComponent<MeshRenderer>();
  // Compares pointers, so the clone must share the mesh asset and not hold a duplicate.
  EXPECT_EQ(copyRenderer->mesh, ship->GetComponent<MeshRenderer>()->mesh);
  EXPECT_EQ(copyRenderer->material, (Material{"hull_red", Color(1, 0, 0, 1)}));
  EXPECT_FALSE(copyRenderer->enabled());
  EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->sprite, "flag");
  EXPECT_EQ(copy->GetComponent<WorldText>()->text, "Lv 5");
  EXPECT_EQ(copyTurret->gameObject()->layer(), 8);

  // The copy's colliders are live: a ray finds the copy's turret where it now stands.
  auto hit = Physics::Raycast(Vector3(40, 2, 0), axis::kForward, 1000.0f, 1u << 8);
  // The clone's turret stands at (40, 2, 100) and the template's at (0, 2, 100), so a ray along x
  // = 40 can only meet the clone's box, at z = 98. The mask 1 << 8 selects layer 8. No frame runs
  // between the move and the cast, so the collider must follow its transform at once.
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->transform, copyTurret);
}

TEST_F(CloneTest, TheCloneKeepsWorkingAfterTheTemplateIsGone) {
  GameObject* copy = scene.Instantiate(*ship);
  copy->transform()->set_position(Vector3(-40, 0, 0));
  // SetUp has already run past one event, so both counts are compared with a baseline and not with
  // zero.
  const int before = templateCallbacks;
  const int copyEvents = copy->GetComponent<Counter>()->events;  // copied along with the component
  scene.Destroy(ship);
  Frames(1);
  // The clone keeps the template's name, so once the template is gone the lookup by name finds the
  // clone.
  ASSERT_EQ(scene.Find("ship"), copy);

  // With the frame above this makes 51 frames, or 1.02 s: past the event at 0.5 s and short of the
  // next at 1.5 s.
  Frames(50);  // a second of the clone's idle loop: one "bob"
  EXPECT_EQ(templateCallbacks, before) << "the template's callback did not come along";
  EXPECT_EQ(copy->GetComponent<Counter>()->events - copyEvents, 1)
      << "the clone's own receiver hears its events";

  Transform* cam = copy->transform()->Find("camera");
  // The anchor's offset (0, 10, -30) is added to the clone's position (-40, 0, 0). From there the
  // turret at (-40, 2, 0) is 8 down and 30 ahead, which gives the aim direction checked next.
  EXPECT_TRUE(Near(cam->position(), Vector3(-40, 10, -30))) << "following the clone's anchor";
  EXPECT_TRUE(Near(cam->forward(), glm::normalize(Vector3(0, -8, 30)), 1e-4f))
      << "aiming at the clone's turret";

  auto hit = Physics::Raycast(Vector3(-40, 2, -50), axis::kForward, 1000.0f, LayerMask::kAllLayers);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->transform, copy->transform()->Find("turret"));
  // These lists span the whole engine: a count of one means the template's entry is gone and the
  // clone was registered once.
  EXPECT_EQ(Collider::All().size(), 1u);
  EXPECT_EQ(Rigidbody::All().size(), 1u);
}

// A quad becomes two triangles with three vertices of their own, six in all, so each face can
// carry its own flat normal. Here the edges (1, 0, 0) and (1, 0, 1) have the cross product (0, -1,
// 0), hence the downward normal.
TEST(MeshTest, BuildersKeepTheArraysInStepAndShadeFlat) {
  Mesh m;
  m.AddQuad(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 1), Vector3(0, 0, 1), Color(0, 1, 0, 1));
  EXPECT_EQ(m.vertexCount(), 6);
  EXPECT_EQ(m.triangleCount(), 2);
  EXPECT_TRUE(m.IsValid());
  for (const Vector3& n : m.normals)
    EXPECT_TRUE(Near(n, Vector3(0, -1, 0))) << "counter-clockwise from below";

  Mesh two;
  two.Append(m);
  // The rotation applies first, then the lift, so (x, y, z) goes to (x, 5 - y, -z). That puts the
  // second quad at y = 5 with z from -1 to 0, and turns its normal upwards.
  two.Append(m, glm::translate(Matrix4(1.0f), Vector3(0, 5, 0)) *
                    glm::rotate(Matrix4(1.0f), glm::pi<float>(), axis::kRight));
  EXPECT_EQ(two.vertexCount(), 12);
  // Appended indices are shifted by the vertices already present: 5 + 6 = 11.
  EXPECT_EQ(two.indices.back(), 11u);
  EXPECT_TRUE(Near(two.normals.back(), Vector3(0, 1, 0)));
  Vector3 lo, hi;
  ASSERT_TRUE(two.GetBounds(lo, hi));
  EXPECT_TRUE(Near(lo, Vector3(0, 0, -1)));
  EXPECT_TRUE(Near(hi, Vector3(1, 5, 1)));

  // Shared corners: each takes the normalised sum of the faces around it.
  Mesh corner;
  corner.positions = {Vector3(0), Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0)};
  corner.colors.assign(4, Color(1));
  // The first triangle faces +Y and the second +Z. Vertex 0 is in both and gets the normalised (0,
  // 1, 1); vertex 2 is only in the first and keeps (0, 1, 0).
  corner.indices = {0, 2, 1, 0, 1, 3};
  corner.RecalculateNormals();
  EXPECT_TRUE(corner.IsValid());
  EXPECT_TRUE(Near(corner.normals[0], glm::normalize(Vector3(0, 1, 1))));
  EXPECT_TRUE(Near(corner.normals[2], Vector3(0, 1, 0)));

  // Index 9 points past the four vertices, and seven indices no longer divide into triangles.
  corner.indices.push_back(9);
  EXPECT_FALSE(corner.IsValid());
  corner.Clear();
  EXPECT_FALSE(corner.GetBounds(lo, hi));
}

TEST(RendererTest, VisibleOnlyWhenEnabledAndActive) {
  Engine eng;
  GameObject* parent = eng.scene().CreateGameObject("parent");
  auto* text = eng.scene().CreateGameObject("label", parent->transform())->AddComponent<WorldText>();
  EXPECT_TRUE(text->isVisible());
  text->set_enabled(false);
  EXPECT_FALSE(text->isVisible());
  text->set_enabled(true);
  // The label stays enabled and active itself; the inactive parent alone hides it.
  parent->SetActive(false);
  EXPECT_FALSE(text->isVisible());
}

}  // namespace
