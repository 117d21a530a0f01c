/*
 * Drives CameraData on a headless backend, where the tests advance time themselves. The fixture
 * builds one camera object and wires its constraints by hand; a test then changes the screen or
 * starts a move, zoom or shake, steps virtual time and reads back the pose, the field of view and
 * the callbacks. Step lengths fall shortly before or after the end of an animation, so a changed
 * duration needs its steps changed too.
 */
#include "battle/camera_data.hpp"

#include <gtest/gtest.h>

#include "platform/backend/headless_backend.hpp"
#include "platform/core/screen.hpp"
#include "platform/log/log.hpp"

using namespace Tarsk;

namespace {

// eps is a distance, not a limit per axis. Checks that expect movement pass their own: 0.5 demands
// a clear shift, 1e-4 a close return after a shake.
bool Near(const engine::Vector3& a, const engine::Vector3& b, float eps = 1e-3f) {
  return glm::length(a - b) < eps;
}

class CameraDataTest : public ::testing::Test {
 protected:
  CameraDataTest() {
    engine::Log::SetConsoleEcho(false);
    auto* go = backend.scene().CreateGameObject("Main Camera");
    data = go->AddComponent<CameraData>();
    data->component = go->AddComponent<engine::Camera>();
    data->positionConstraint = go->AddComponent<engine::PositionConstraint>();
    data->aimConstraint = go->AddComponent<engine::AimConstraint>();
    // Both constraints start inactive, so neither moves or turns the camera from the pose set
    // below until a test asks for it.
    data->positionConstraint->constraintActive = false;
    data->aimConstraint->constraintActive = false;
    go->transform()->set_position({0.0f, 10.0f, -20.0f});
  }
  // The screen size is static and outlives the fixture, so a resize would otherwise carry over
  // into the next test.
  ~CameraDataTest() override { engine::Screen::Set(1080, 1920); }

  engine::HeadlessBackend backend;
  CameraData* data = nullptr;
};

TEST_F(CameraDataTest, TheFieldOfViewFitsTheScreenShape) {
  struct Case {
    int w, h;
    float fov;
  };
  // Between 9:16 and 9:20 the angle runs linearly from 90 to 100 degrees and is clamped outside.
  // 405x800 has the ratio 0.50625, halfway from 0.5625 to 0.45, hence 95; 960x1920 is 5/9 of the
  // way, hence 95.556.
  const Case cases[] = {{1080, 1920, 90.0f},  {900, 2000, 100.0f}, {405, 800, 95.0f},
                        {960, 1920, 95.556f}, {1080, 1080, 90.0f}, {800, 2000, 100.0f}};
  for (const Case& c : cases) {
    engine::Screen::Set(c.w, c.h);
    data->FixCameraFOV();
    EXPECT_NEAR(data->fieldOfView, c.fov, 1e-3f) << c.w << "x" << c.h;
    EXPECT_NEAR(data->component->fieldOfView, c.fov, 1e-3f);
  }
  engine::Screen::Set(1080, 1920);
  // Scale and zoom are both factors on the fitted 90 degrees: 0.5 gives 45, and the zoom of 2 ends
  // at 180, not at twice the present 45.
  data->SetScaleFOV(0.5f);
  EXPECT_NEAR(data->component->fieldOfView, 45.0f, 1e-3f);
  bool zoomed = false;
  data->SetZoom(2.0f, 0.3f, [&] { zoomed = true; });
  backend.StepSeconds(0.35f);
  EXPECT_TRUE(zoomed);
  EXPECT_NEAR(data->component->fieldOfView, 180.0f, 1e-3f) << "relative to the base, not the present value";
}

// A window resized while playing: the base follows the screen's new shape and the camera
// keeps its zoom relative to it, also in the middle of a zoom.
TEST_F(CameraDataTest, AResizeRefitsTheBaseAndKeepsTheZoom) {
  engine::Screen::Set(1080, 1920);
  data->SetScaleFOV(0.5f);
  backend.StepFrame();
  EXPECT_NEAR(data->component->fieldOfView, 45.0f, 1e-3f) << "no resize, no change";

  engine::Screen::Set(900, 2000);  // narrower than 9:20
  backend.StepFrame();
  EXPECT_NEAR(data->fieldOfView, 100.0f, 1e-3f);
  EXPECT_NEAR(data->component->fieldOfView, 50.0f, 1e-3f);

  bool zoomed = false;
  data->SetZoom(2.0f, 0.3f, [&] { zoomed = true; });
  backend.StepSeconds(0.1f);
  // The resize lands 0.1 s into a 0.3 s zoom. A target fixed when the zoom began would end at 2 *
  // 100 = 200 instead of 191.11.
  engine::Screen::Set(960, 1920);  // back wider, mid-zoom
  backend.StepSeconds(0.3f);
  EXPECT_TRUE(zoomed);
  EXPECT_NEAR(data->fieldOfView, 95.556f, 1e-3f);
  EXPECT_NEAR(data->component->fieldOfView, 2.0f * 95.556f, 1e-2f) << "the zoom ends on the refitted base";
}

TEST_F(CameraDataTest, ACameraNeverFittedIsLeftAloneOnAResize) {
  // No fit or scale has been asked for here, so the camera's own 60 degrees must survive and the
  // stored base keeps its default of 90.
  data->component->fieldOfView = 60.0f;
  engine::Screen::Set(900, 2000);
  backend.StepFrame();
  EXPECT_NEAR(data->component->fieldOfView, 60.0f, 1e-6f);
  EXPECT_NEAR(data->fieldOfView, 90.0f, 1e-6f);
}

TEST_F(CameraDataTest, TheStartPoseIsKeptAndReturnedTo) {
  data->SaveInitTransform();
  engine::Ref<engine::Transform> first = data->initTransform;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->gameObject()->name(), "InitTransform - Main Camera");
  data->SaveInitTransform();
  backend.StepFrame();
  EXPECT_FALSE(first) << "the earlier saved pose is replaced";

  int calls = 0;
  // The camera has not moved since the save, so the callback runs inside the call, whatever the
  // duration.
  data->MoveToInitTransform(1.0f, [&] { ++calls; });
  EXPECT_EQ(calls, 1) << "already there: at once";

  auto* viewpoint = backend.scene().CreateGameObject("cannonCameraObj")->transform();
  viewpoint->set_position({5.0f, 2.0f, 1.0f});
  viewpoint->set_localEulerAngles({0.0f, 90.0f, 0.0f});
  data->MoveCameraToParent(viewpoint, 0.5f, [&] { ++calls; });
  // The parent changes at once and the pose follows over 0.5 s, so the parent is checked before
  // any time passes.
  EXPECT_EQ(data->transform()->parent(), viewpoint);
  backend.StepSeconds(0.6f);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(Near(data->transform()->position(), {5.0f, 2.0f, 1.0f}));
  EXPECT_TRUE(Near(data->transform()->forward(), viewpoint->forward()));

  data->MoveToInitTransform(0.5f, [&] { ++calls; });
  EXPECT_EQ(data->transform()->parent(), nullptr);
  backend.StepSeconds(0.6f);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(Near(data->transform()->position(), {0.0f, 10.0f, -20.0f}));
}

// A move that holds first stands still for the hold, moves in the rest of its time and arrives
// when a plain move would; a move started during the hold replaces it.
TEST_F(CameraDataTest, AMoveThatHoldsFirstArrivesOnTime) {
  auto* view = backend.scene().CreateGameObject("waitEnemyCameraObj")->transform();
  view->set_position({30.0f, 5.0f, 0.0f});
  int calls = 0;
  data->MoveCameraTo(
      view, 1.5f, [&] { ++calls; }, 0.6f);
  // The hold is part of the 1.5 s, not added to it: still at 0.55 s, 0.25 s into the remaining 0.9
  // s at 0.85 s, arrived by 1.55 s.
  backend.StepSeconds(0.55f);
  EXPECT_TRUE(Near(data->transform()->position(), {0.0f, 10.0f, -20.0f})) << "held";
  backend.StepSeconds(0.3f);
  EXPECT_FALSE(Near(data->transform()->position(), {0.0f, 10.0f, -20.0f}, 0.5f)) << "moving";
  EXPECT_EQ(calls, 0);
  backend.StepSeconds(0.7f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Near(data->transform()->position(), {30.0f, 5.0f, 0.0f}));

  auto* other = backend.scene().CreateGameObject("winCameraObj")->transform();
  other->set_position({-10.0f, 8.0f, 4.0f});
  data->MoveCameraTo(
      view, 1.5f, [&] { ++calls; }, 5.0f);  // a hold longer than the move is the move's time
  backend.StepSeconds(0.2f);
  data->MoveCameraTo(other, 0.5f, [&] { ++calls; });
  // This runs past the 1.5 s the held move would have taken, so a callback left over from it would
  // raise calls to 3.
  backend.StepSeconds(2.0f);
  EXPECT_EQ(calls, 2) << "the held move never ends";
  EXPECT_TRUE(Near(data->transform()->position(), {-10.0f, 8.0f, 4.0f}));
}

TEST_F(CameraDataTest, FollowingKeepsTheOffsetAndAimingReplacesTheFirstSource) {
  auto* bullet = backend.scene().CreateGameObject("bullet")->transform();
  bullet->set_position({0.0f, 0.0f, 0.0f});
  // The offset is taken as following starts: camera (0, 10, -20) less target (0, 0, 0). A target
  // at (3, 0, 4) therefore puts the camera at (3, 10, -16).
  data->SetPositionConstraint(bullet);
  bullet->set_position({3.0f, 0.0f, 4.0f});
  backend.StepFrame();
  EXPECT_TRUE(Near(data->transform()->position(), {3.0f, 10.0f, -16.0f}));
  data->DisablePositionConstraint();
  bullet->set_position({100.0f, 0.0f, 0.0f});
  backend.StepFrame();
  EXPECT_TRUE(Near(data->transform()->position(), {3.0f, 10.0f, -16.0f}));

  auto* a = backend.scene().CreateGameObject("a")->transform();
  auto* b = backend.scene().CreateGameObject("b")->transform();
  data->SetAimConstraint(a);
  data->SetAimConstraint(b);
  EXPECT_EQ(data->aimConstraint->sourceCount(), 1);
  EXPECT_TRUE(data->aimConstraint->constraintActive);
  data->SetActiveAimConstraint(false);
  EXPECT_FALSE(data->aimConstraint->constraintActive);
}

TEST_F(CameraDataTest, AShakeEndsWhereItStarted) {
  bool done = false;
  const engine::Vector3 start = data->transform()->localPosition();
  data->ShakeCamera(0.5f, 2.0f, 10, 90.0f, false, engine::Ease::Linear, [&] { done = true; });
  backend.StepSeconds(0.2f);
  EXPECT_FALSE(Near(data->transform()->localPosition(), start, 1e-4f));
  backend.StepSeconds(0.4f);
  EXPECT_TRUE(done);
  EXPECT_TRUE(Near(data->transform()->localPosition(), start, 1e-4f));
}

}  // namespace
