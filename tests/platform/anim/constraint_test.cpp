/*
 * Checks where position and aim constraints put an object, given weighted sources, offsets, rest
 * values and axis masks. Point creates the targets in world space; a constraint is then added,
 * configured and run. Some tests run whole frames, which can set the constraint against a script's
 * Update, while others call Evaluate directly and read the transform at once. Evaluate writes to
 * the constrained object's own transform, so a few checks reset that transform before the next
 * step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "anim_test_util.hpp"
#include "platform/anim/aim_constraint.hpp"
#include "platform/anim/position_constraint.hpp"

using namespace engine;
using animtest::EngineTest;
using animtest::Near;

namespace {

class ConstraintTest : public EngineTest {
 protected:
  Transform* Point(const char* name, const Vector3& at) {
    Transform* t = Make(name)->transform();
    t->set_position(at);
    return t;
  }
};

// Turns `t` so that a tween or script wrote it this frame, to show the constraint wins.
class Wanderer : public Behaviour {
  ENGINE_COMPONENT(Wanderer)
 public:
  // Each frame this moves the object to (100, 100, 100), so another position after the frame shows
  // that the constraint ran later.
  void Update() override { transform()->set_position(Vector3(100.0f)); }
};

TEST_F(ConstraintTest, PositionFollowsItsSourceWithTheOffsetAfterUpdates) {
  Transform* bullet = Point("bullet", Vector3(0, 0, 0));
  GameObject* cam = Make("camera");
  cam->AddComponent<Wanderer>();
  auto* follow = cam->AddComponent<PositionConstraint>();
  follow->AddSource({bullet, 1.0f});
  follow->translationOffset = Vector3(0, 5, -10);
  Frames(1);
  EXPECT_TRUE(Near(cam->transform()->position(), Vector3(0, 5, -10)));
  // Adding the offset (0, 5, -10) gives (30, 6, 50).
  bullet->set_position(Vector3(30, 1, 60));
  Frames(1);
  EXPECT_TRUE(Near(cam->transform()->position(), Vector3(30, 6, 50)));

  follow->constraintActive = false;
  Frames(1);
  EXPECT_TRUE(Near(cam->transform()->position(), Vector3(100.0f)))
      << "switched off it leaves the object alone";
}

// The expected values fit one rule: average the sources by weight, then move from the rest
// position towards that average by the total source weight, capped at 1, times the constraint's
// own weight. For 0.25 and 0.25 the average is x = 4 and the pull 0.5, so (0, -4, 0) goes half-way
// to (4, 0, 0) and lands on (2, -2, 0).
struct WeightCase {
  const char* name;
  float w1, w2;
  float constraintWeight;
  Vector3 expected;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const WeightCase& c, std::ostream* os) { *os << c.name; }

class PositionWeightTable : public ConstraintTest, public ::testing::WithParamInterface<WeightCase> {};

// Sources at x = 0 and x = 8, the rest position at y = -4.
TEST_P(PositionWeightTable, WeightsShareAndScaleThePull) {
  const WeightCase& c = GetParam();
  Transform* a = Point("a", Vector3(0, 0, 0));
  Transform* b = Point("b", Vector3(8, 0, 0));
  auto* pc = Make("follower")->AddComponent<PositionConstraint>();
  // The rest position is off the line between the sources, so any share of it in the result shows
  // up in y.
  pc->translationAtRest = Vector3(0, -4, 0);
  pc->weight = c.constraintWeight;
  pc->AddSource({a, c.w1});
  pc->AddSource({b, c.w2});
  pc->Evaluate();
  EXPECT_TRUE(Near(pc->transform()->position(), c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PositionWeightTable,
    ::testing::Values(WeightCase{"equal", 1, 1, 1, {4, 0, 0}}, WeightCase{"one_to_three", 1, 3, 1, {6, 0, 0}},
                      WeightCase{"only_second", 0, 1, 1, {8, 0, 0}},
                      WeightCase{"half_total_goes_half_way", 0.25f, 0.25f, 1, {2, -2, 0}},
                      WeightCase{"half_constraint_weight", 1, 1, 0.5f, {2, -2, 0}},
                      WeightCase{"no_weight_rests", 1, 1, 0, {0, -4, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConstraintTest, SourcesWithoutWeightOrTransformDoNotCount) {
  Transform* live = Point("live", Vector3(2, 2, 2));
  Transform* gone = Point("gone", Vector3(50, 50, 50));
  auto* pc = Make("follower")->AddComponent<PositionConstraint>();
  pc->transform()->set_position(Vector3(-1.0f));
  pc->AddSource({gone, 1.0f});
  // Destroyed at once, without waiting for a frame, so the constraint is left holding a source
  // whose transform is gone.
  scene.DestroyImmediate(gone->gameObject());
  pc->Evaluate();
  EXPECT_TRUE(Near(pc->transform()->position(), Vector3(-1.0f))) << "no live source: untouched";
  pc->AddSource({live, 1.0f});
  // Had the negative weight counted, the sum would be 1 - 3 = -2 and the result would leave (2, 2,
  // 2).
  pc->AddSource({Point("negative", Vector3(9.0f)), -3.0f});
  pc->Evaluate();
  EXPECT_TRUE(Near(pc->transform()->position(), Vector3(2.0f)));

  // A source that does not count still keeps its slot: index 0 is the destroyed one, 1 is live and
  // 2 is the negative one.
  EXPECT_EQ(pc->sourceCount(), 3);
  pc->SetSource(0, {live, 0.5f});
  EXPECT_EQ(pc->GetSource(0).weight, 0.5f);
  // Reading out of range gives an empty source instead of failing.
  EXPECT_EQ(pc->GetSource(7).sourceTransform, nullptr);
  pc->SetSource(7, {live, 1.0f});  // out of range: ignored
  // Removes the negative source; the call after it is out of range and changes nothing, so two
  // remain.
  pc->RemoveSource(2);
  pc->RemoveSource(-1);
  EXPECT_EQ(pc->sourceCount(), 2);
}

TEST_F(ConstraintTest, PositionAxesLeaveTheOthersToOtherCodeAndWorkInTheParentsSpace) {
  Transform* target = Point("target", Vector3(10, 20, 30));
  GameObject* parent = Make("parent");
  parent->transform()->set_position(Vector3(1, 0, 0));
  // The turned and shifted parent makes local and world coordinates differ, so a target written as
  // a local position without conversion would miss.
  parent->transform()->set_eulerAngles(Vector3(0, 90, 0));
  GameObject* child = Make("child", parent->transform());
  child->transform()->set_localPosition(Vector3(7, 7, 7));
  auto* pc = child->AddComponent<PositionConstraint>();
  pc->AddSource({target, 1.0f});
  pc->Evaluate();
  EXPECT_TRUE(Near(child->transform()->position(), Vector3(10, 20, 30)));

  // Only the parent's local Y: the world height follows, the rest stays put.
  child->transform()->set_localPosition(Vector3(7, 7, 7));
  const Vector3 before = child->transform()->localPosition();
  pc->translationAxis = Axes::Y;
  pc->Evaluate();
  // The parent sits at height 0 and only has yaw, so its local Y is the world's Y and the height
  // reaches 20 exactly.
  EXPECT_NEAR(child->transform()->position().y, 20.0f, 1e-4f);
  EXPECT_NEAR(child->transform()->localPosition().x, before.x, 1e-5f);
  EXPECT_NEAR(child->transform()->localPosition().z, before.z, 1e-5f);
}

TEST_F(ConstraintTest, AimPointsTheAimVectorAtTheSourceWithTheUpKept) {
  Transform* target = Point("reticle", Vector3(10, 5, 40));
  GameObject* cam = Make("camera");
  cam->transform()->set_position(Vector3(0, 5, 0));
  auto* aim = cam->AddComponent<AimConstraint>();
  aim->AddSource({target, 1.0f});
  Frames(1);
  // Camera and target are both at height 5, so the direction is level and the up vector should
  // stay close to vertical.
  const Vector3 dir = glm::normalize(Vector3(10, 0, 40));
  EXPECT_TRUE(Near(cam->transform()->forward(), dir));
  EXPECT_NEAR(cam->transform()->right().y, 0.0f, 1e-5f) << "no roll under scene up";
  EXPECT_GT(cam->transform()->up().y, 0.99f);

  // An object that looks down its -Z (as a camera's view does) aims that axis instead.
  aim->aimVector = Vector3(0, 0, -1);
  // Aiming -Z at the target leaves forward pointing directly away from it, with up still kept.
  aim->Evaluate();
  EXPECT_TRUE(Near(cam->transform()->forward(), -dir));
  EXPECT_GT(cam->transform()->up().y, 0.99f);
}

TEST_F(ConstraintTest, AimWorldUpChoices) {
  Transform* target = Point("target", Vector3(0, 0, 10));
  Transform* upObject = Point("up", Vector3(10, 0, 0));
  // The up object is set apart in two ways, by its place on the +X side and by its rotation, so
  // that both object modes can be tested with it.
  upObject->set_eulerAngles(Vector3(0, 0, -90));  // its +Y points along world +X
  struct Case {
    AimConstraint::WorldUpType type;
    Vector3 worldUpVector;
    Vector3 expectedUp;
  };
  // ObjectUp takes the direction from the aimer to the object, (10, 0, 0), while ObjectRotationUp
  // turns worldUpVector by the object's rotation. Both give +X here, but by different routes.
  for (const Case& c : {Case{AimConstraint::WorldUpType::SceneUp, {0, 1, 0}, {0, 1, 0}},
                        Case{AimConstraint::WorldUpType::Vector, {-1, 0, 0}, {-1, 0, 0}},
                        Case{AimConstraint::WorldUpType::ObjectUp, {0, 1, 0}, {1, 0, 0}},
                        Case{AimConstraint::WorldUpType::ObjectRotationUp, {0, 1, 0}, {1, 0, 0}}}) {
    // A new aimer for each case, so no roll is left over from the case before.
    auto* aim = Make("aimer")->AddComponent<AimConstraint>();
    aim->AddSource({target, 1.0f});
    aim->worldUpType = c.type;
    aim->worldUpVector = c.worldUpVector;
    aim->worldUpObject = upObject;
    aim->Evaluate();
    EXPECT_TRUE(Near(aim->transform()->forward(), Vector3(0, 0, 1))) << static_cast<int>(c.type);
    EXPECT_TRUE(Near(aim->transform()->up(), c.expectedUp)) << static_cast<int>(c.type);
  }

  // No up: the smallest turn from where it was, so a present roll survives.
  auto* free = Make("free")->AddComponent<AimConstraint>();
  // The target is straight ahead, so the smallest turn is no turn at all and the roll of 30
  // degrees must come through unchanged.
  free->transform()->set_eulerAngles(Vector3(0, 0, 30));
  free->AddSource({Point("ahead", Vector3(0, 0, 10)), 1.0f});
  free->worldUpType = AimConstraint::WorldUpType::None;
  free->Evaluate();
  EXPECT_NEAR(free->transform()->eulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(ConstraintTest, AimOffsetRestWeightAndAxes) {
  Transform* target = Point("target", Vector3(10, 0, 0));  // 90° of yaw away
  auto* aim = Make("turret")->AddComponent<AimConstraint>();
  aim->AddSource({target, 1.0f});
  // Aiming gives a yaw of 90 and the offset takes 90 away, so forward is back on +Z.
  aim->rotationOffset = Vector3(0, -90, 0);
  aim->Evaluate();
  EXPECT_TRUE(Near(aim->transform()->forward(), Vector3(0, 0, 1))) << "the offset turns it back";

  aim->rotationOffset = Vector3(0.0f);
  // Half the weight goes half-way from the rest rotation, yaw 0, to yaw 90, which is 45 degrees.
  // The blend starts from rest and not from the current rotation, so repeated calls do not creep
  // towards the target.
  aim->weight = 0.5f;
  aim->Evaluate();
  EXPECT_NEAR(aim->transform()->eulerAngles().y, 45.0f, 1e-3f) << "half-way from rest";

  aim->weight = 1.0f;
  aim->SetSource(0, {Point("high", Vector3(10, 10, 0)), 1.0f});
  // Axes outside the mask keep the value they have, so pitch and roll must be zero before the
  // yaw-only step for forward to come out level.
  aim->transform()->set_eulerAngles(Vector3(0, 0, 0));
  aim->rotationAxis = Axes::Y;  // yaw only: the turn is taken, the pitch up to the target is not
  aim->Evaluate();
  EXPECT_TRUE(Near(aim->transform()->forward(), Vector3(1, 0, 0)));
  // With the mask lifted the pitch is taken too, and forward rises 45 degrees to the target at
  // (10, 10, 0).
  aim->rotationAxis = Axes::All;
  aim->Evaluate();
  EXPECT_TRUE(Near(aim->transform()->forward(), glm::normalize(Vector3(1, 1, 0))));
}

}  // namespace
