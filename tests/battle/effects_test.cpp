/*
 * Runs the battle's visual effects on a headless backend: thrown bodies, a model that bursts and
 * reassembles, a sweeping light and animation events. The fixture seeds the random generator and
 * installs the physics world before a test creates its objects. Where components must set
 * themselves up first, the test steps one frame before it triggers the effect, then checks
 * velocities, poses and lifetimes at chosen times.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/animator_data.hpp"
#include "battle/effect_light_dash.hpp"
#include "battle/enemy_camera_explose.hpp"
#include "battle/explose_item.hpp"
#include "battle/explose_multi_parts.hpp"
#include "battle/ragdoll_data.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/anim/physics_world.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/core/random.hpp"
#include "platform/log/log.hpp"

using namespace Tarsk;

namespace {

// The seed makes random draws repeat from run to run. A frame of 1/50 s turns frame counts into
// round times, such as 13 frames for 0.26 s.
class EffectsTest : public ::testing::Test {
 protected:
  EffectsTest() {
    engine::Log::SetConsoleEcho(false);
    engine::Random::InitState(3);
    engine::PhysicsWorld::Install(backend.engine());
  }
  engine::HeadlessBackend backend{{1080, 1920, 1.0f / 50.0f}};
  // Bound to the backend, so it must stay declared after it: members are built in the order of
  // declaration.
  engine::Scene& scene = backend.scene();
};

TEST_F(EffectsTest, ALooseItemFliesOnceAndIsGoneFiveSecondsLater) {
  auto* ship = scene.CreateGameObject("ship");
  auto* crate = scene.CreateGameObject("crate", ship->transform());
  crate->transform()->set_localPosition({1.0f, 0.0f, 0.0f});
  auto* item = crate->AddComponent<ExploseItem>();
  // The test never sets rb; the item fills it in itself, so a frame has to pass before it is read.
  backend.StepFrame();
  ASSERT_TRUE(item->rb);
  EXPECT_TRUE(item->rb->isKinematic) << "held on the ship until hit";

  // The raw pointers dangle once the crate is destroyed, so its end is watched through a Ref. The
  // steps add up to 2.1 + 3.0 = 5.1 s, just past the five seconds.
  engine::Ref<engine::GameObject> ref(crate);
  item->StartExplose({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(crate->transform()->parent(), nullptr);
  EXPECT_FALSE(item->rb->isKinematic);
  EXPECT_FALSE(item->rb->useGravity);
  const engine::Vector3 first = item->rb->velocity;
  EXPECT_GT(first.x, 0.0f) << "away from the centre";
  // The lower limit is 12 * 4 * 0.6 = 28.8, less a little for rounding.
  EXPECT_GT(first.y, 12.0f * 4.0f * 0.6f - 1e-3f);
  item->StartExplose({5.0f, 0.0f, 0.0f});
  EXPECT_EQ(item->rb->velocity, first) << "a second hit does not throw it again";

  backend.StepSeconds(2.1f);
  ASSERT_TRUE(ref);
  EXPECT_NEAR(item->rb->velocity.y, ExploseItem::kFallSpeed, 1e-3f);
  backend.StepSeconds(3.0f);
  EXPECT_FALSE(ref);
}

TEST_F(EffectsTest, ACrewFigureIsThrownByItsRootBodyMuchHarder) {
  auto* figure = scene.CreateGameObject("crew");
  auto* item = figure->AddComponent<ExploseItem>();
  auto* ownBody = figure->AddComponent<engine::Rigidbody>();
  auto* ragdoll = figure->AddComponent<RagdollData>();
  auto* torso = scene.CreateGameObject("torso", figure->transform())->AddComponent<engine::Rigidbody>();
  ragdoll->rootBody = torso;
  ragdoll->listBodies = {engine::Ref<engine::Rigidbody>(torso)};
  backend.StepFrame();
  EXPECT_TRUE(torso->isKinematic);
  ownBody->isKinematic = true;
  // The figure stands at the origin and the centre one unit below, so the push points exactly up
  // and the whole speed, 384, shows in y.
  item->StartExplose({0.0f, -1.0f, 0.0f});
  EXPECT_FALSE(torso->isKinematic);
  EXPECT_FALSE(torso->detectCollisions);
  // Straight up from below: (up + up * 3) * 96.
  EXPECT_NEAR(torso->velocity.y, 4.0f * 96.0f, 1e-2f);
}

TEST_F(EffectsTest, AModelBlowsApartAndFliesBackToItsPose) {
  auto* model = scene.CreateGameObject("model");
  auto* hull = model->AddComponent<engine::MeshRenderer>();
  auto* parts = model->AddComponent<ExploseMultiParts>();
  std::vector<engine::Rigidbody*> bodies;
  for (int i = 0; i < 3; ++i) {
    auto* piece = scene.CreateGameObject("piece", model->transform());
    piece->transform()->set_localPosition({static_cast<float>(i), 1.0f, 0.0f});
    bodies.push_back(piece->AddComponent<engine::Rigidbody>());
    parts->allParts.emplace_back(bodies.back());
  }
  parts->fullRenders.emplace_back(hull);
  backend.StepFrame();
  // The fragments stay hidden while the whole model is shown; the burst swaps the two, and the
  // return swaps them back.
  for (auto* b : bodies) EXPECT_FALSE(b->gameObject()->activeSelf());

  parts->SetExplose();
  EXPECT_TRUE(hull->enabled()) << "without its centre the model does not blow apart";

  auto* center = scene.CreateGameObject("center", model->transform());
  parts->debugCenter = center->transform();
  parts->SetExplose();
  EXPECT_FALSE(hull->enabled());
  for (auto* b : bodies) {
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_FALSE(b->isKinematic);
  }
  backend.StepSeconds(1.0f);
  EXPECT_LT(bodies[0]->transform()->position().y, 1.0f) << "the fragments fall";
  EXPECT_NEAR(center->transform()->localScale().x, 20.0f, 1e-3f);

  bool back = false;
  parts->RevertExplose(0.5f, engine::Ease::InQuart, [&] { back = true; });
  backend.StepSeconds(0.6f);
  EXPECT_TRUE(back);
  EXPECT_TRUE(hull->enabled());
  EXPECT_EQ(center->transform()->localScale().x, 0.0f);
  for (int i = 0; i < 3; ++i) {
    // The model stands at the origin, so a piece's world position equals the local (i, 1, 0) it
    // was created with. The burst must not overwrite that remembered pose.
    EXPECT_NEAR(glm::length(bodies[i]->transform()->position() - engine::Vector3(i, 1.0f, 0.0f)), 0.0f,
                1e-3f);
    EXPECT_FALSE(bodies[i]->gameObject()->activeSelf());
  }
}

TEST_F(EffectsTest, ExplosionCamerasComeFromTheAskedKind) {
  auto* enemy = scene.CreateGameObject("enemy")->AddComponent<EnemyCameraExplose>();
  EXPECT_EQ(enemy->GetRandomExploseCamera(0), nullptr);
  auto* a = scene.CreateGameObject("a")->transform();
  auto* b = scene.CreateGameObject("b")->transform();
  enemy->exploseCamType1 = {engine::Ref<engine::Transform>(a)};
  enemy->exploseCamType2 = {engine::Ref<engine::Transform>(b)};
  // Kinds of 0 and below read the first list, kinds of 1 and above the second, so an odd number
  // still finds a camera. With one entry in each list the random pick has a single outcome.
  EXPECT_EQ(enemy->GetRandomExploseCamera(0), a);
  EXPECT_EQ(enemy->GetRandomExploseCamera(-3), a);
  EXPECT_EQ(enemy->GetRandomExploseCamera(1), b);
  EXPECT_EQ(enemy->GetRandomExploseCamera(7), b);
}

TEST_F(EffectsTest, TheLightSweepsAcrossAndJumpsBack) {
  backend.engine().set_drawsPictures(true);
  auto* light = scene.CreateGameObject("light")->AddComponent<EffectLightDash>();
  light->duration = 1.0f;
  light->minMaxX = 100.0f;
  backend.StepFrames(13);  // 0.26 s of sweep
  // x runs linearly from -minMaxX to +minMaxX in one duration: 200 * 0.26 - 100 = -48.
  EXPECT_NEAR(light->transform()->localPosition().x, 2.0f * 100.0f * 0.26f - 100.0f, 0.5f);
  backend.StepFrames(50);  // one period later, the same place
  EXPECT_NEAR(light->transform()->localPosition().x, 2.0f * 100.0f * 0.26f - 100.0f, 0.5f);
  light->leftToRight = false;
  backend.StepFrame();
  // Turning the direction mirrors the position without restarting the sweep. This is frame 64, or
  // 1.28 s, so the phase is 0.28 and x is 44 where it would have been -44.
  EXPECT_NEAR(light->transform()->localPosition().x, -(2.0f * 100.0f * 0.28f - 100.0f), 0.5f);
}

TEST_F(EffectsTest, AnimationEventsReachTheCurrentListener) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Sink", 1.0f, false);
  controller->clip("Sink")->AddEvent(0.5f, "OnAnimationEvent", 7);
  auto* go = scene.CreateGameObject("ship");
  auto* animator = go->AddComponent<engine::Animator>();
  animator->set_runtimeAnimatorController(controller);
  auto* data = go->AddComponent<AnimatorData>();
  data->animator = animator;
  std::vector<int> heard;
  data->SetCallback([&](int v) { heard.push_back(v); });
  backend.StepSeconds(0.6f);
  EXPECT_EQ(heard, (std::vector<int>{7}));
  data->SetSpeed(0.0f);
  data->PlayAnimation("Sink", 0.0f);
  // At normal speed a full second would carry the replayed state past its event again, so an
  // unchanged count shows that speed 0 holds it back.
  backend.StepSeconds(1.0f);
  EXPECT_EQ(heard.size(), 1u) << "frozen at speed 0";
}

}  // namespace
