/*
 * Checks scenery components in a headless scene: a sea tile that drifts and wraps, rotation and a
 * sweeping light, merging of child meshes, and private mesh copies. The first fixture uses 0.1 s
 * frames so that drift and angles can be worked out by hand, while the second keeps the backend's
 * default settings for the mesh tools. Motion tests step the backend and compare transforms. The
 * rotation tests also depend on the engine's drawsPictures switch, which must be on before a
 * decoration moves.
 */
#include <gtest/gtest.h>

#include "battle/auto_rotate.hpp"
#include "battle/effect_light_dash.hpp"
#include "battle/map_move.hpp"
#include "battle/mesh_combine.hpp"
#include "battle/renew_mesh.hpp"
#include "platform/anim/mesh_renderer.hpp"
#include "platform/backend/headless_backend.hpp"

using namespace Tarsk;

namespace {

class SceneryTest : public ::testing::Test {
 protected:
  engine::HeadlessBackend backend{{1080, 1920, 0.1f}};
  engine::Scene& scene = backend.scene();
};

TEST_F(SceneryTest, ASeaTileWrapsAfterEightySecondsAndKeepsItsHeight) {
  auto* sea = scene.CreateGameObject("Sea");
  auto* tile = scene.CreateGameObject("Tile", sea->transform())->transform();
  tile->set_localPosition({0.0f, -2.0f, 5.0f});
  auto* reset = scene.CreateGameObject("Reset", sea->transform())->transform();
  // The height of 50 differs from the tile's -2 on purpose: it shows that wrapping takes x and z
  // from this mark but leaves y alone.
  reset->set_localPosition({700.0f, 50.0f, 9.0f});
  auto* move = sea->AddComponent<MapMove>();
  move->maps.emplace_back(tile);
  move->mapResetPos.emplace_back(reset);

  // The tile drifts 10 units a second towards negative x, so 800 frames bring it to -800. The
  // tolerance of 0.01 leaves room for the rounding error of 800 small additions.
  backend.StepFrames(800);  // 80 s of 0.1 s frames: exactly at the edge, not past it
  EXPECT_NEAR(tile->localPosition().x, -800.0f, 0.01f) << "not wrapped yet";
  backend.StepFrame();
  // The frame after the edge puts the tile at 680, which is 20 short of the mark's 700.
  EXPECT_NEAR(tile->position().x, 700.0f - 20.0f, 0.01f);
  EXPECT_NEAR(tile->position().z, 9.0f, 1e-4f);
  EXPECT_NEAR(tile->position().y, -2.0f, 1e-4f);

  move->Pause();
  const float x = tile->position().x;
  backend.StepSeconds(1.0f);
  // An exact comparison, since a paused tile must not take even one small step.
  EXPECT_EQ(tile->position().x, x);
  move->Resume();
  backend.StepSeconds(1.0f);
  EXPECT_NEAR(tile->position().x, x - 10.0f, 1e-3f);
}

TEST_F(SceneryTest, RotationFollowsTheTimeScaleOnlyWhenAsked) {
  // Without this neither object would turn, and the check on the scaled one would pass for the
  // wrong reason.
  backend.engine().set_drawsPictures(true);
  auto* scaled = scene.CreateGameObject("scaled")->AddComponent<AutoRotate>();
  auto* real = scene.CreateGameObject("real")->AddComponent<AutoRotate>();
  real->isTimeScale = false;
  for (AutoRotate* r : {scaled, real}) {
    r->direction = engine::axis::kUp;
    r->speed = 90.0f;
  }
  engine::Time::set_timeScale(0.0f);
  backend.StepSeconds(1.0f);
  // The time scale is static, so it is put back before the checks; otherwise later tests would run
  // with time stopped.
  engine::Time::set_timeScale(1.0f);
  EXPECT_NEAR(scaled->transform()->localEulerAngles().y, 0.0f, 1e-3f);
  // StepSeconds still advances unscaled time at a scale of zero, so 90 degrees a second for one
  // second gives 90.
  EXPECT_NEAR(real->transform()->localEulerAngles().y, 90.0f, 1e-2f);
}

// A decoration and a sweeping light are only seen: where nothing is drawn they stay put.
TEST_F(SceneryTest, DecorationsStandStillWhereNothingIsDrawn) {
  auto* spin = scene.CreateGameObject("spin")->AddComponent<AutoRotate>();
  spin->direction = engine::axis::kUp;
  auto* light = scene.CreateGameObject("light")->AddComponent<EffectLightDash>();
  light->minMaxX = 100.0f;
  light->transform()->set_localPosition({7.0f, 0.0f, 0.0f});
  backend.StepSeconds(1.0f);
  // The identity rotation, with w first. Comparing exactly shows that not one frame of turning was
  // applied.
  EXPECT_EQ(spin->transform()->localRotation(), engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(light->transform()->localPosition().x, 7.0f);
  backend.engine().set_drawsPictures(true);
  backend.StepSeconds(0.5f);
  // Only the half second after switching on counts. Had the first second been made up for, the
  // angle would be 150.
  EXPECT_NEAR(spin->transform()->localEulerAngles().y, 50.0f, 1e-2f) << "100 degrees a second";
  EXPECT_NE(light->transform()->localPosition().x, 7.0f);
}

}  // namespace

namespace {

// One triangle with x from 0 to 1, so the bounds and triangle counts below can be read off
// directly.
std::shared_ptr<engine::Mesh> Triangle() {
  auto m = std::make_shared<engine::Mesh>();
  m->AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, engine::Color(1.0f));
  return m;
}

class SceneryToolsTest : public ::testing::Test {
 protected:
  engine::HeadlessBackend backend;
  engine::Scene& scene = backend.scene();
};

// Combine merges the child meshes into a renderer on the root and returns how many it took. Parts
// at 0 and 10, each one unit wide, must span 0 to 11 in the root's space; baking in the root's own
// position would give 100 to 111.
TEST_F(SceneryToolsTest, CombiningKeepsEveryPartWhereItStood) {
  auto* root = scene.CreateGameObject("Islands");
  root->transform()->set_position({100.0f, 0.0f, 0.0f});
  for (float x : {0.0f, 10.0f}) {
    auto* part = scene.CreateGameObject("Part", root->transform());
    part->transform()->set_localPosition({x, 0.0f, 0.0f});
    part->AddComponent<engine::MeshRenderer>()->mesh = Triangle();
  }
  // The root starts switched off, so the last check proves that Combine switches it on.
  root->SetActive(false);
  auto* combine = root->AddComponent<Tarsk::MeshCombine>();
  EXPECT_EQ(combine->Combine(), 2);
  const auto* own = root->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(own && own->mesh);
  EXPECT_EQ(own->mesh->triangleCount(), 2);
  engine::Vector3 min, max;
  ASSERT_TRUE(own->mesh->GetBounds(min, max));
  EXPECT_NEAR(min.x, 0.0f, 1e-4f) << "in the object's own space, not moved by its position twice";
  EXPECT_NEAR(max.x, 11.0f, 1e-4f);
  EXPECT_TRUE(root->activeSelf());
}

TEST_F(SceneryToolsTest, ARenewedMeshIsAPrivateCopy) {
  const auto shared = Triangle();
  auto* a = scene.CreateGameObject("A");
  a->AddComponent<engine::MeshRenderer>()->mesh = shared;
  // The object is off while RenewMesh is added, so originMesh is already set by the time
  // SetActive(true) wakes the component.
  a->SetActive(false);
  a->AddComponent<Tarsk::RenewMesh>()->originMesh = shared;
  a->SetActive(true);
  const auto& mine = a->GetComponent<engine::MeshRenderer>()->mesh;
  ASSERT_TRUE(mine);
  EXPECT_NE(mine.get(), shared.get());
  // A different pointer with equal positions means a real copy, so changing this object's vertices
  // leaves the shared mesh as it was.
  EXPECT_EQ(mine->positions, shared->positions);

  // The collider gets the same private copy.
  auto* b = scene.CreateGameObject("B");
  b->AddComponent<engine::MeshRenderer>()->mesh = shared;
  b->AddComponent<engine::MeshCollider>()->sharedMesh = shared;
  b->SetActive(false);
  b->AddComponent<Tarsk::RenewMesh>()->originMesh = shared;
  b->SetActive(true);
  const auto& collided = b->GetComponent<engine::MeshCollider>()->sharedMesh;
  ASSERT_TRUE(collided);
  EXPECT_NE(collided.get(), shared.get());
  // Renderer and collider must hold the very same mesh, not two equal copies, so that a later
  // change to its vertices reaches both.
  EXPECT_EQ(collided.get(), b->GetComponent<engine::MeshRenderer>()->mesh.get());
  EXPECT_EQ(collided->positions, shared->positions);
}

}  // namespace
