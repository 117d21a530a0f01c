#include <gtest/gtest.h>

#include "platform/core/engine.hpp"

using namespace engine;

namespace {

bool Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) { return glm::length(a - b) < eps; }

class TransformTest : public ::testing::Test {
 protected:
  Engine engine;
  Scene& scene = engine.scene();
  Transform* Make(const char* name, Transform* parent = nullptr) { return scene.CreateGameObject(name, parent)->transform(); }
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
  EXPECT_TRUE(Near(child->right(), {0, 0, -1}));
  EXPECT_TRUE(Near(child->up(), {0, 1, 0}));
  EXPECT_TRUE(Near(parent->TransformPoint({0, 0, 1}), {12, 0, 0}));
  EXPECT_TRUE(Near(parent->InverseTransformPoint({12, 0, 0}), {0, 0, 1}));
  child->set_position({10, 5, 0});
  EXPECT_TRUE(Near(child->localPosition(), {0, 2.5f, 0}));
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPose) {
  Transform* a = Make("a");
  a->set_position({5, 0, 0});
  Transform* b = Make("b");
  b->set_position({0, 3, 0});
  b->set_localEulerAngles({0, 45, 0});

  b->SetParent(a, true);
  EXPECT_TRUE(Near(b->position(), {0, 3, 0}));
  EXPECT_TRUE(Near(b->localPosition(), {-5, 3, 0}));
  EXPECT_NEAR(b->eulerAngles().y, 45.0f, 1e-3f);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(a->childCount(), 1);

  Transform* c = Make("c");
  c->set_localPosition({1, 0, 0});
  c->SetParent(a, false);
  EXPECT_TRUE(Near(c->localPosition(), {1, 0, 0}));
  EXPECT_TRUE(Near(c->position(), {6, 0, 0}));

  c->SetParent(nullptr, true);
  EXPECT_TRUE(Near(c->position(), {6, 0, 0}));
  EXPECT_EQ(a->childCount(), 1);
}

TEST_F(TransformTest, ACycleIsRefused) {
  Transform* a = Make("a");
  Transform* b = Make("b", a);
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
  EXPECT_NEAR(cam->eulerAngles().x, 45.0f, 1e-3f);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 120, 0}, {0, 0, 200}, {10, 20, 30}, {350, 275, 5}};
  for (const Vector3& e : cases) {
    const Quaternion q = Euler(e);
    const Quaternion back = Euler(ToEuler(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
  EXPECT_NEAR(DeltaAngle(350, 10), 20.0f, 1e-4f);
  EXPECT_NEAR(DeltaAngle(10, 350), -20.0f, 1e-4f);
}

}  // namespace
