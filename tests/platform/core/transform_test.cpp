/*
 * Compares transforms with poses worked out by hand, through parents, reparenting, cloning and
 * look-at, and checks the conversion to and from Euler angles. Each test builds a small tree in
 * its own engine, moves one node and reads another. A world pose may be kept after it has been
 * read, so the tests about moves read the lower nodes first, then move something above and read
 * again; without that first read a stale value could go unnoticed.
 */
#include <gtest/gtest.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>
#include <vector>

#include "platform/core/engine.hpp"

using namespace engine;

namespace {

// Compares by distance instead of equality, because rotations leave rounding errors. A caller can
// widen eps where the numbers are larger.
bool Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) { return glm::length(a - b) < eps; }

class TransformTest : public ::testing::Test {
 protected:
  Engine engine;
  Scene& scene = engine.scene();
  Transform* Make(const char* name, Transform* parent = nullptr) {
    return scene.CreateGameObject(name, parent)->transform();
  }
};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
  Transform* parent = Make("parent");
  parent->set_position({10, 0, 0});
  parent->set_localEulerAngles({0, 90, 0});
  parent->set_localScale({2, 2, 2});
  Transform* child = Make("child", parent);
  child->set_localPosition({0, 0, 1});
  // Yaw 90 turns +Z to +X; scale 2 doubles the offset.
  EXPECT_TRUE(Near(child->position(), {12, 0, 0}));
  EXPECT_TRUE(Near(child->forward(), {1, 0, 0}));
  // The same yaw turns +X to -Z, which gives right; the Y axis is the axis of the turn, so up
  // stays as it was.
  EXPECT_TRUE(Near(child->right(), {0, 0, -1}));
  EXPECT_TRUE(Near(child->up(), {0, 1, 0}));
  EXPECT_TRUE(Near(parent->TransformPoint({0, 0, 1}), {12, 0, 0}));
  EXPECT_TRUE(Near(parent->InverseTransformPoint({12, 0, 0}), {0, 0, 1}));
  // The target is 5 above the parent. Divided by the parent's scale of 2 that is a local height of
  // 2.5, and the yaw has no effect along Y.
  child->set_position({10, 5, 0});
  EXPECT_TRUE(Near(child->localPosition(), {0, 2.5f, 0}));
}

// The world pose of a grandchild is read (and kept), then something above it moves: every way
// of moving must reach it. Worked by hand: grandparent at (0,0,0), parent at local (0,0,1)
// under it, grandchild at local (1,0,0) under the parent, so the grandchild starts at (1,0,1).
// A yaw of 90 turns +Z to +X and +X to -Z.
TEST_F(TransformTest, AMoveAboveReachesTheWorldPoseBelowThatWasAlreadyRead) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below cannot capture anything and work only on the
    // two transforms they are given.
    void (*move)(Transform* grand, Transform* parent);
    Vector3 position;
    Vector3 forward;
    Vector3 scale;
  };
  // The LookAt case, traced: the parent at (0,0,1) faces (5,0,1), so its forward is +X and its
  // right is -Z. The grandchild's offset of one along right takes it to (0,0,0).
  const Case cases[] = {
      {"grandparent local position",
       [](Transform* g, Transform*) {
         g->set_localPosition({0, 4, 0});
       },
       {1, 4, 1},
       {0, 0, 1},
       {1, 1, 1}},
      {"grandparent world position",
       [](Transform* g, Transform*) {
         g->set_position({-1, 0, 0});
       },
       {0, 0, 1},
       {0, 0, 1},
       {1, 1, 1}},
      {"grandparent yaw 90",
       [](Transform* g, Transform*) {
         // The parent's offset (0,0,1) becomes (1,0,0) and the grandchild's (1,0,0) becomes
         // (0,0,-1), which add up to (1,0,-1).
         g->set_localEulerAngles({0, 90, 0});
       },
       {1, 0, -1},
       {1, 0, 0},
       {1, 1, 1}},
      {"grandparent rotation",
       [](Transform* g, Transform*) { g->set_rotation(Euler(0, 180, 0)); },
       {-1, 0, -1},
       {0, 0, -1},
       {1, 1, 1}},
      {"grandparent turned",
       [](Transform* g, Transform*) {
         // The opposite turn takes +Z to -X and +X to +Z: (-1,0,0) plus (0,0,1) gives (-1,0,1).
         g->Rotate({0, -90, 0});
       },
       {-1, 0, 1},
       {-1, 0, 0},
       {1, 1, 1}},
      {"grandparent scale",
       [](Transform* g, Transform*) {
         // Scales both offsets below it, so (1,0,1) becomes (2,0,2), while the direction of
         // forward is unchanged.
         g->set_localScale({2, 2, 2});
       },
       {2, 0, 2},
       {0, 0, 1},
       {2, 2, 2}},
      {"parent translated",
       [](Transform*, Transform* p) {
         p->Translate({0, 0, 2});
       },
       {1, 0, 3},
       {0, 0, 1},
       {1, 1, 1}},
      {"parent looks along +X",
       [](Transform*, Transform* p) { p->LookAt(Vector3(5, 0, 1)); },
       {0, 0, 0},
       {1, 0, 0},
       {1, 1, 1}},
      {"parent moved to a scaled new parent, keeping the local pose",
       [](Transform*, Transform* p) {
         // With scale 3 at (0,10,0), the parent's local (0,0,1) lands at (0,10,3), and the
         // grandchild's local (1,0,0) adds 3 along X to make (3,10,3).
         Transform* other = p->gameObject()->scene()->CreateGameObject("other")->transform();
         other->set_position({0, 10, 0});
         other->set_localScale({3, 3, 3});
         p->SetParent(other, false);
       },
       {3, 10, 3},
       {0, 0, 1},
       {3, 3, 3}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Clears the previous case's tree, including the extra root one case adds. The list is copied
    // first because destroying may change it.
    for (Transform* root : std::vector<Transform*>(scene.RootList()))
      scene.DestroyImmediate(root->gameObject());
    Transform* grand = Make("grand");
    Transform* parent = Make("parent", grand);
    parent->set_localPosition({0, 0, 1});
    Transform* leaf = Make("leaf", parent);
    leaf->set_localPosition({1, 0, 0});
    // These reads are part of the setup: they make the leaf work out its pose, its scale and its
    // inverse before the move, so that a value kept too long shows up afterwards.
    ASSERT_TRUE(Near(leaf->position(), {1, 0, 1}));
    ASSERT_TRUE(Near(leaf->forward(), {0, 0, 1}));
    ASSERT_TRUE(Near(leaf->lossyScale(), {1, 1, 1}));
    ASSERT_TRUE(Near(leaf->InverseTransformPoint({1, 0, 1}), {0, 0, 0}));
    k.move(grand, parent);
    EXPECT_TRUE(Near(leaf->position(), k.position)) << glm::to_string(leaf->position());
    EXPECT_TRUE(Near(leaf->forward(), k.forward)) << glm::to_string(leaf->forward());
    EXPECT_TRUE(Near(leaf->lossyScale(), k.scale)) << glm::to_string(leaf->lossyScale());
    EXPECT_TRUE(Near(leaf->InverseTransformPoint(k.position), {0, 0, 0}));
    // The fourth column of a glm matrix holds the translation, so the matrix has to agree with
    // position().
    EXPECT_TRUE(Near(Vector3(leaf->localToWorldMatrix()[3]), k.position));
    // Setting the world position below the moved one lands where asked.
    leaf->set_position({7, 8, 9});
    // The tolerance is looser because the point is converted to local space and back through the
    // moved ancestors.
    EXPECT_TRUE(Near(leaf->position(), {7, 8, 9}, 1e-3f));
  }
}

TEST_F(TransformTest, AMoveDoesNotReachASiblingsSubtreeOrTheCopyOfATemplate) {
  Transform* root = Make("root");
  Transform* a = Make("a", root);
  Transform* b = Make("b", root);
  Transform* bLeaf = Make("bLeaf", b);
  bLeaf->set_localPosition({0, 1, 0});
  ASSERT_TRUE(Near(bLeaf->position(), {0, 1, 0}));
  GameObject* copy = scene.Instantiate(*b->gameObject());
  Transform* copyLeaf = copy->transform()->GetChild(0);
  ASSERT_TRUE(Near(copyLeaf->position(), {0, 1, 0}));
  // a is only a sibling of b, so its 5 along X must not show in bLeaf; b's 2 along Z must.
  a->set_localPosition({5, 0, 0});
  b->set_localPosition({0, 0, 2});
  EXPECT_TRUE(Near(bLeaf->position(), {0, 1, 2}));
  EXPECT_TRUE(Near(copyLeaf->position(), {0, 1, 0})) << "the copy is its own tree";
  // The other direction: moving the copy carries its own leaf along and leaves the original's
  // where it was.
  copy->transform()->set_position({3, 0, 0});
  EXPECT_TRUE(Near(copyLeaf->position(), {3, 1, 0}));
  EXPECT_TRUE(Near(bLeaf->position(), {0, 1, 2}));
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPose) {
  Transform* a = Make("a");
  a->set_position({5, 0, 0});
  Transform* b = Make("b");
  b->set_position({0, 3, 0});
  b->set_localEulerAngles({0, 45, 0});

  // With true the world pose is held and the local one is recomputed: (0,3,0) - (5,0,0) =
  // (-5,3,0).
  b->SetParent(a, true);
  EXPECT_TRUE(Near(b->position(), {0, 3, 0}));
  EXPECT_TRUE(Near(b->localPosition(), {-5, 3, 0}));
  EXPECT_NEAR(b->eulerAngles().y, 45.0f, 1e-3f);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(a->childCount(), 1);

  Transform* c = Make("c");
  c->set_localPosition({1, 0, 0});
  // With false the local pose is held instead, so the world position becomes (5,0,0) + (1,0,0) =
  // (6,0,0).
  c->SetParent(a, false);
  EXPECT_TRUE(Near(c->localPosition(), {1, 0, 0}));
  EXPECT_TRUE(Near(c->position(), {6, 0, 0}));

  // Leaving the parent with true keeps (6,0,0), and b remains as the one child of a.
  c->SetParent(nullptr, true);
  EXPECT_TRUE(Near(c->position(), {6, 0, 0}));
  EXPECT_EQ(a->childCount(), 1);
}

TEST_F(TransformTest, ACycleIsRefused) {
  Transform* a = Make("a");
  Transform* b = Make("b", a);
  // b is already below a, so this would close a loop. The call must leave both parent links as
  // they were.
  a->SetParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  Transform* cam = Make("cam");
  cam->set_position({0, 10, -10});
  cam->LookAt(Vector3(0, 0, 0));
  EXPECT_TRUE(Near(cam->forward(), glm::normalize(Vector3(0, -1, 1))));
  EXPECT_GT(cam->up().y, 0.0f);
  // The target is 10 down and 10 ahead, which makes a pitch of 45 degrees; looking down counts as
  // positive.
  EXPECT_NEAR(cam->eulerAngles().x, 45.0f, 1e-3f);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 120, 0}, {0, 0, 200}, {10, 20, 30}, {350, 275, 5}};
  for (const Vector3& e : cases) {
    const Quaternion q = Euler(e);
    const Quaternion back = Euler(ToEuler(q));
    // q and -q are the same rotation, so the dot product may be 1 or -1. Angles are not compared
    // directly, because different triples can describe one rotation.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
  // The difference is signed and takes the short way round: from 350 to 10 it crosses 360 and
  // gives 20, not -340.
  EXPECT_NEAR(DeltaAngle(350, 10), 20.0f, 1e-4f);
  EXPECT_NEAR(DeltaAngle(10, 350), -20.0f, 1e-4f);
}

}  // namespace
