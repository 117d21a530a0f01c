/*
 * Fires rays at colliders placed at known spots and compares what they hit, how far away and with
 * which normal, against hand-worked geometry. The fixture's helpers put balls and boxes into the
 * running engine's scene, and the static Physics queries find them there without being given a
 * scene. Most rays start near the origin and look along +z, so the expected distance is usually an
 * object's z less its half depth. Boxes under rotation and scale run from a table. Planes are
 * tested apart, without an engine, and a hand-built mesh closes the set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "anim_test_util.hpp"
#include "platform/anim/box_collider.hpp"
#include "platform/anim/layer_mask.hpp"
#include "platform/anim/mesh_collider.hpp"
#include "platform/anim/physics.hpp"
#include "platform/anim/plane.hpp"
#include "platform/anim/rigidbody.hpp"
#include "platform/anim/sphere_collider.hpp"

using namespace engine;
using animtest::EngineTest;
using animtest::Near;

namespace {

// Builders for the two simplest colliders. Each makes its own object, so tests can move, disable
// or destroy one without touching the rest.
class RaycastTest : public EngineTest {
 protected:
  // Returns the collider, not the object, since tests compare it with the hit; the object is
  // reached through it. Layer 0 is the default and is seen by ordinary rays.
  SphereCollider* Ball(const std::string& name, const Vector3& at, float radius = 1.0f, int layer = 0) {
    GameObject* go = Make(name);
    go->transform()->set_position(at);
    go->set_layer(layer);
    auto* s = go->AddComponent<SphereCollider>();
    s->radius = radius;
    return s;
  }
  // The size is the full edge length, so a box of size 2 at z = 20 has its near face at 19.
  BoxCollider* Box(const std::string& name, const Vector3& at, const Vector3& size,
                   const Vector3& euler = {}) {
    GameObject* go = Make(name);
    go->transform()->set_position(at);
    go->transform()->set_eulerAngles(euler);
    auto* b = go->AddComponent<BoxCollider>();
    b->size = size;
    return b;
  }
};

TEST_F(RaycastTest, TheNearestOfSeveralCollidersWins) {
  // The farthest is created first, so a query that returned colliders in creation order would fail
  // both here and in the ordered list below.
  Ball("far", Vector3(0, 0, 30));
  SphereCollider* near = Ball("near", Vector3(0, 0, 10));
  Box("middle", Vector3(0, 0, 20), Vector3(2.0f));
  Ball("behind", Vector3(0, 0, -5));
  // Lies ahead of the origin but 5 to the side with a radius of 1, so it is nearer in z and still
  // missed.
  Ball("aside", Vector3(5, 0, 3));
  auto hit = Physics::Raycast(Vector3(0.0f), axis::kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near);
  EXPECT_EQ(hit->transform, near->transform());
  // The centre at 10 less the radius of 1. The normal points back at the ray, away from the ball's
  // centre.
  EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
  EXPECT_TRUE(Near(hit->point, Vector3(0, 0, 9)));
  EXPECT_TRUE(Near(hit->normal, Vector3(0, 0, -1)));
  EXPECT_EQ(hit->rigidbody, nullptr);

  std::vector<RaycastHit> all;
  // Returns the number of hits and fills the vector nearest first: near at 9, middle at 19, far at
  // 29. The balls behind and aside must not be counted.
  EXPECT_EQ(Physics::RaycastAll(Ray(Vector3(0.0f), axis::kForward), all), 3);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->gameObject()->name(), "near");
  EXPECT_EQ(all[1].collider->gameObject()->name(), "middle");
  EXPECT_EQ(all[2].collider->gameObject()->name(), "far");
  EXPECT_NEAR(all[1].distance, 19.0f, 1e-4f);
}

TEST_F(RaycastTest, LayerMasksChooseWhatARayCanHit) {
  LayerMask::SetLayerName(8, "Ship");
  LayerMask::SetLayerName(9, "Terrain");
  Ball("wreck", Vector3(0, 0, 10), 1.0f, 9);
  Ball("enemy", Vector3(0, 0, 20), 1.0f, 8);
  // The closest of the three, on the layer that ordinary rays skip. It shows up just when a mask
  // asks for its layer.
  Ball("hidden", Vector3(0, 0, 5), 1.0f, LayerMask::kIgnoreRaycastLayer);
  struct Case {
    std::uint32_t mask;
    const char* expected;  // nullptr: a miss
  };
  // The default mask skips the hidden ball at 5 and finds the wreck at 10, while all layers find
  // the hidden one. With Ship alone the ray passes through the wreck to the enemy at 20. Bit 8 set
  // by hand must act like the name. No ball is on Default, and an unknown name selects nothing, so
  // both miss.
  for (const Case& c :
       {Case{LayerMask::kDefaultRaycastLayers, "wreck"}, Case{LayerMask::kAllLayers, "hidden"},
        Case{LayerMask::GetMask({"Ship"}), "enemy"}, Case{LayerMask::GetMask({"Ship", "Terrain"}), "wreck"},
        Case{1u << 8, "enemy"}, Case{LayerMask::GetMask({"Default"}), nullptr},
        Case{LayerMask::GetMask({"NoSuchLayer"}), nullptr}}) {
    auto hit = Physics::Raycast(Vector3(0.0f), axis::kForward, 100.0f, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit) << "mask " << c.mask;
      continue;
    }
    ASSERT_TRUE(hit) << "mask " << c.mask;
    EXPECT_EQ(hit->collider->gameObject()->name(), c.expected) << "mask " << c.mask;
  }
  EXPECT_EQ(LayerMask::NameToLayer("Ship"), 8);
  EXPECT_EQ(LayerMask::LayerToName(9), "Terrain");
  // This name was not set above, so it has to be built in, and its number must agree with the
  // layer the hidden ball uses.
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(40), "");
}

// One row of the box table: where the box is, the ray, and the result wanted. Rows that expect a
// miss leave distance and normal at zero, and these are then not read.
struct BoxCase {
  const char* name;
  Vector3 position;
  Vector3 euler;
  Vector3 size;
  // Applied to a parent object, so the collider has to use its whole world scale and not just its
  // own.
  Vector3 parentScale;
  Vector3 origin;
  Vector3 direction;
  float maxDistance;
  bool hits;
  // Measured in world units along the normalised direction, whatever the length of the vector
  // given.
  float distance;
  // Zero means the normal is not checked.
  Vector3 normal;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class BoxRayTable : public RaycastTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxRayTable, HitsTheTurnedAndScaledBox) {
  const BoxCase& c = GetParam();
  GameObject* parent = Make("parent");
  // Scaled before the child gets its world position. Done afterwards, a scale of 3 would also push
  // the box from z = 10 out to 30.
  parent->transform()->set_localScale(c.parentScale);
  GameObject* go = Make("box", parent->transform());
  go->transform()->set_position(c.position);
  go->transform()->set_eulerAngles(c.euler);
  go->AddComponent<BoxCollider>()->size = c.size;
  auto hit = Physics::Raycast(c.origin, c.direction, c.maxDistance);
  ASSERT_EQ(hit.has_value(), c.hits);
  // A miss carries no hit data, so the checks below must not be reached.
  if (!c.hits) return;
  EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
  if (c.normal != Vector3(0.0f)) {  // an edge has no single normal
    EXPECT_TRUE(Near(hit->normal, c.normal));
  }
  // Normalising here mirrors what the query has to do: a direction of length 7 would otherwise put
  // the point seven times too far away.
  EXPECT_TRUE(Near(hit->point, c.origin + glm::normalize(c.direction) * c.distance, 1e-4f));
}

// Half the diagonal of a square with sides of 2, which is how far a turned box's edge reaches from
// its centre.
const float kRoot2 = std::sqrt(2.0f);

// Distances follow from half sizes: from above 10 - 4/2 = 8, scaled by three 10 - 3 = 7, and the
// 8-long box turned onto z 10 - 4 = 6. At 45 degrees a face recedes by as much as the ray moves
// aside, hence the added 0.2 and 0.3. Misses include a face at 9 with a reach of 8.5, an offset of
// 1.5 that is more than √2, a start inside the box, and a zero direction, which must not be
// divided by its length.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxRayTable,
    ::testing::Values(
        BoxCase{
            "face_on", {0, 0, 10}, {}, {2, 2, 2}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}, 100, true, 9, {0, 0, -1}},
        BoxCase{"unnormalised_direction",
                {0, 0, 10},
                {},
                {2, 2, 2},
                {1, 1, 1},
                {0, 0, 0},
                {0, 0, 7},
                100,
                true,
                9,
                {0, 0, -1}},
        BoxCase{"from_above",
                {0, 0, 0},
                {},
                {2, 4, 2},
                {1, 1, 1},
                {0.5f, 10, 0},
                {0, -1, 0},
                100,
                true,
                8,
                {0, 1, 0}},
        // Turned 45° about Y the box shows its edge: the corner sits √2 from the centre.
        BoxCase{"turned_edge_on",
                {0, 0, 10},
                {0, 45, 0},
                {2, 2, 2},
                {1, 1, 1},
                {0, 0, 0},
                {0, 0, 1},
                100,
                true,
                10 - kRoot2,
                {0, 0, 0}},
        // Beside the edge the ray meets one of the two turned faces.
        BoxCase{"turned_right_face",
                {0, 0, 10},
                {0, 45, 0},
                {2, 2, 2},
                {1, 1, 1},
                {0.2f, 0, 0},
                {0, 0, 1},
                100,
                true,
                10 - kRoot2 + 0.2f,
                glm::normalize(Vector3(1, 0, -1))},
        BoxCase{"turned_left_face",
                {0, 0, 10},
                {0, 45, 0},
                {2, 2, 2},
                {1, 1, 1},
                {-0.3f, 0, 0},
                {0, 0, 1},
                100,
                true,
                10 - kRoot2 + 0.3f,
                glm::normalize(Vector3(-1, 0, -1))},
        // A parent's scale of 3 makes the 2-unit box 6 units long along the ray.
        BoxCase{"parent_scaled",
                {0, 0, 10},
                {},
                {2, 2, 2},
                {3, 3, 3},
                {0, 0, 0},
                {0, 0, 1},
                100,
                true,
                7,
                {0, 0, -1}},
        BoxCase{"stretched_and_turned",
                {0, 0, 10},
                {0, 90, 0},
                {8, 1, 1},
                {1, 1, 1},
                {0, 0, 0},
                {0, 0, 1},
                100,
                true,
                6,
                {0, 0, -1}},
        BoxCase{"beyond_max_distance",
                {0, 0, 10},
                {},
                {2, 2, 2},
                {1, 1, 1},
                {0, 0, 0},
                {0, 0, 1},
                8.5f,
                false,
                0,
                {}},
        BoxCase{
            "pointing_away", {0, 0, 10}, {}, {2, 2, 2}, {1, 1, 1}, {0, 0, 0}, {0, 0, -1}, 100, false, 0, {}},
        BoxCase{"passing_beside",
                {0, 0, 10},
                {},
                {2, 2, 2},
                {1, 1, 1},
                {1.01f, 0, 0},
                {0, 0, 1},
                100,
                false,
                0,
                {}},
        BoxCase{"beside_a_turned_box",
                {0, 0, 10},
                {0, 45, 0},
                {2, 2, 2},
                {1, 1, 1},
                {1.5f, 0, 0},
                {0, 0, 1},
                100,
                false,
                0,
                {}},
        BoxCase{
            "starting_inside", {0, 0, 0}, {}, {2, 2, 2}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
        BoxCase{
            "zero_direction", {0, 0, 10}, {}, {2, 2, 2}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, 100, false, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, BoxCentreIsInTheObjectsLocalSpace) {
  BoxCollider* box = Box("hull", Vector3(0, 0, 10), Vector3(2.0f), Vector3(0, 90, 0));
  box->center = Vector3(0, 0, 5);  // local +Z is world +X
  // The box's world centre is (5, 0, 10), so it covers x from 4 to 6 and the ray along x = 0
  // passes it. An offset left unrotated would put the box at z = 15 and be hit here.
  EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), axis::kForward));
  auto hit = Physics::Raycast(Vector3(5, 0, 0), axis::kForward);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
}

TEST_F(RaycastTest, SpheresScaleWithTheirLargestAxis) {
  SphereCollider* s = Ball("ball", Vector3(0, 0, 10), 1.0f);
  // A ball stays round under uneven scale: its radius becomes 1 times the largest factor, 3, in
  // all directions.
  s->transform()->set_localScale(Vector3(1.0f, 3.0f, 0.5f));
  auto hit = Physics::Raycast(Vector3(0.0f), axis::kForward);
  ASSERT_TRUE(hit);
  // 10 - 3 = 7, even though the scale along the ray itself is 0.5.
  EXPECT_NEAR(hit->distance, 7.0f, 1e-4f);
  // A glancing ray meets the ball off-centre; the normal points from the centre to the hit.
  auto glance = Physics::Raycast(Vector3(2.0f, 0, 0), axis::kForward);
  ASSERT_TRUE(glance);
  // At 2 units off the axis, the ball of radius 3 reaches √(9 - 4) = √5 in front of its centre, so
  // the ray meets it at about 7.764.
  EXPECT_NEAR(glance->distance, 10.0f - std::sqrt(5.0f), 1e-4f);
  EXPECT_TRUE(Near(glance->normal, glm::normalize(glance->point - Vector3(0, 0, 10))));
  // Just outside the radius of 3, so the ball must not be any larger than its widest scale makes
  // it.
  EXPECT_FALSE(Physics::Raycast(Vector3(3.01f, 0, 0), axis::kForward));
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 10), axis::kForward)) << "from inside";
}

TEST_F(RaycastTest, InactiveDisabledAndDestroyedCollidersAreIgnored) {
  SphereCollider* inactive = Ball("inactive", Vector3(0, 0, 5));
  SphereCollider* disabled = Ball("disabled", Vector3(0, 0, 10));
  SphereCollider* doomed = Ball("doomed", Vector3(0, 0, 15));
  Ball("solid", Vector3(0, 0, 20));
  inactive->gameObject()->SetActive(false);
  disabled->set_enabled(false);
  // No frame runs before the next ray, so a destroyed object has to drop out of queries at once,
  // even though the list of colliders is checked only after a frame.
  scene.Destroy(doomed->gameObject());
  // Three nearer balls stand in the way, each ruled out for a different reason. If one of those
  // checks were lost, the hit would name the ball concerned.
  auto hit = Physics::Raycast(Vector3(0.0f), axis::kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject()->name(), "solid");

  // Under an inactive parent counts as inactive too.
  GameObject* holder = Make("holder");
  GameObject* child = Make("child", holder->transform());
  child->transform()->set_position(Vector3(0, 0, 2));
  child->AddComponent<SphereCollider>();
  holder->SetActive(false);
  // The child is itself active; the inactive parent is what hides it. Switching the parent back on
  // restores it without any change to the collider.
  EXPECT_EQ(Physics::Raycast(Vector3(0.0f), axis::kForward)->collider->gameObject()->name(), "solid");
  holder->SetActive(true);
  EXPECT_EQ(Physics::Raycast(Vector3(0.0f), axis::kForward)->collider->gameObject()->name(), "child");

  disabled->set_enabled(true);
  inactive->gameObject()->SetActive(true);
  // The ray starts beyond the child at z = 2 and in front of the ball at 5, whose near side is at
  // 4. Starting inside that ball would miss it.
  EXPECT_EQ(Physics::Raycast(Vector3(0, 0, 3.5f), axis::kForward)->collider->gameObject()->name(),
            "inactive");
  Frames(1);
  // Left are inactive, disabled, solid and child. The frame is needed first, because that is when
  // the destroyed one is removed.
  EXPECT_EQ(Collider::All().size(), 4u) << "the destroyed collider left the list";
}

TEST_F(RaycastTest, TriggersAreHitUnlessTheQueryOrTheGlobalSettingSaysNo) {
  SphereCollider* zone = Ball("zone", Vector3(0, 0, 5));
  zone->isTrigger = true;
  Ball("wall", Vector3(0, 0, 10));
  // Reads the result without testing it, which works because the wall behind the trigger is solid
  // and is hit whatever the setting.
  auto first = [](QueryTriggerInteraction q) {
    return Physics::Raycast(Vector3(0.0f), axis::kForward, 100.0f, LayerMask::kAllLayers, q)
        ->collider->gameObject()
        ->name();
  };
  // UseGlobal follows the shared setting, which starts out letting triggers be hit. Ignore and
  // Collide are explicit and must win over it in either state, as the two pairs of checks show.
  EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "zone");
  EXPECT_EQ(first(QueryTriggerInteraction::Ignore), "wall");
  Physics::set_queriesHitTriggers(false);
  EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "wall");
  EXPECT_EQ(first(QueryTriggerInteraction::Collide), "zone");
  // The setting is static and outlives this test's scene, so it is put back for the tests that
  // follow.
  Physics::set_queriesHitTriggers(true);
}

TEST_F(RaycastTest, HitsReportTheBodyOfTheColliderOrOfItsParent) {
  GameObject* ship = Make("ship");
  Rigidbody* body = ship->AddComponent<Rigidbody>();
  body->isKinematic = true;
  // The deck has a collider but no body, so the hit has to search upwards and report the ship's.
  // The transform it reports is still the deck's own.
  GameObject* deck = Make("deck", ship->transform());
  deck->transform()->set_localPosition(Vector3(0, 0, 10));
  deck->AddComponent<BoxCollider>();
  auto hit = Physics::Raycast(Vector3(0.0f), axis::kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, body);
  EXPECT_EQ(hit->transform, deck->transform());
}

TEST_F(RaycastTest, CollidersOfAnotherEngineAreNotSeen) {
  Ball("here", Vector3(0, 0, 10));
  {
    Engine other;  // becomes the running engine until it goes
    // Farther away than the ball at 10, so if colliders were shared between engines the ray would
    // report that one first.
    other.scene().CreateGameObject("there")->AddComponent<SphereCollider>()->transform()->set_position(
        Vector3(0, 0, 20));
    auto hit = Physics::Raycast(Vector3(0.0f), axis::kForward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject()->name(), "there");
  }
  // With the inner engine gone, the fixture's engine is the running one again and its collider
  // must still be registered.
  EXPECT_EQ(Physics::Raycast(Vector3(0.0f), axis::kForward)->collider->gameObject()->name(), "here");
}

TEST(PlaneTest, RaysMeetPlanesInFrontBehindOrNever) {
  // A plane through z = 10 whose normal faces the origin. Points with a smaller z are on its
  // positive side.
  const Plane marker(Vector3(0, 0, -1), Vector3(0, 0, 10));
  float enter = 0.0f;
  EXPECT_TRUE(marker.Raycast(Ray(Vector3(1, 2, 0), Vector3(0, 0, 1)), enter));
  EXPECT_NEAR(enter, 10.0f, 1e-5f);
  // The return value says whether the plane lies ahead, but the distance is written either way.
  // Callers must look at the result before using it.
  EXPECT_FALSE(marker.Raycast(Ray(Vector3(0, 0, 0), Vector3(0, 0, -1)), enter));
  EXPECT_NEAR(enter, -10.0f, 1e-5f) << "behind: the distance comes back negative";
  EXPECT_FALSE(marker.Raycast(Ray(Vector3(0, 0, 0), Vector3(1, 0, 0)), enter));
  // A ray parallel to the plane has no crossing, so the distance is set to 0 instead of keeping
  // the -10 from the call before.
  EXPECT_EQ(enter, 0.0f);
  // Signed along the normal: (4 - 10) * -1 = 6. Moving the point (3, 4, 4) back by that distance
  // along the normal lands on (3, 4, 10), as checked next.
  EXPECT_NEAR(marker.GetDistanceToPoint(Vector3(0, 0, 4)), 6.0f, 1e-5f);
  EXPECT_TRUE(Near(marker.ClosestPointOnPlane(Vector3(3, 4, 4)), Vector3(3, 4, 10)));
  EXPECT_TRUE(marker.GetSide(Vector3(0, 0, 0)));
}

}  // namespace

namespace {

// A unit square in the object's x-y plane facing -z (its front), two triangles.
std::shared_ptr<engine::Mesh> SquareFacingBack() {
  auto m = std::make_shared<engine::Mesh>();
  // The corner order decides which side is the front. The first two edges, up and then right, have
  // a cross product along -z; listing the corners the other way round would make the square face
  // +z. It spans -1 to 1 on both axes.
  m->AddQuad({-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, engine::Color(1.0f));
  return m;
}

TEST_F(RaycastTest, AMeshIsHitOnTheFrontOfItsTrianglesWhereverItIsPlaced) {
  GameObject* go = Make("wall");
  go->transform()->set_position({0, 0, 10});
  go->transform()->set_localScale(Vector3(3.0f));
  auto* wall = go->AddComponent<MeshCollider>();
  wall->sharedMesh = SquareFacingBack();
  // Checks the premise first: were the square turned the other way, the ray below would miss for a
  // reason unrelated to the collider.
  ASSERT_EQ(glm::dot(wall->sharedMesh->normals[0], Vector3(0, 0, -1)), 1.0f) << "the square faces the origin";

  // Outside the unscaled square, which ends at 1, but inside the scaled one, which ends at 3. A
  // hit proves that the triangles are placed with the object's scale.
  auto hit = Physics::Raycast(Vector3(2.5f, -2.5f, 0.0f), axis::kForward);
  ASSERT_TRUE(hit) << "inside the scaled square (3 x 1)";
  EXPECT_EQ(hit->collider, wall);
  EXPECT_NEAR(hit->distance, 10.0f, 1e-4f);
  EXPECT_TRUE(Near(hit->point, Vector3(2.5f, -2.5f, 10.0f)));
  EXPECT_TRUE(Near(hit->normal, Vector3(0, 0, -1)));
  EXPECT_FALSE(Physics::Raycast(Vector3(3.5f, 0.0f, 0.0f), axis::kForward)) << "beside it";
  // Starts at z = 20 and looks back, so it meets the same triangles from their back. They are
  // one-sided, and this must be a miss.
  EXPECT_FALSE(Physics::Raycast(Vector3(0.0f, 0.0f, 20.0f), -axis::kForward)) << "from behind";
  // The square is at 10, one unit more than the reach allowed.
  EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), axis::kForward, 9.0f)) << "out of reach";
  // The mesh can be taken away while the collider stays active; the query then has to skip it
  // instead of reading through a null pointer.
  wall->sharedMesh = nullptr;
  EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), axis::kForward)) << "no mesh, nothing to hit";
}

}  // namespace
