/*
 * Checks how a Camera maps between world, viewport and screen space, and how the static queries
 * choose and order cameras. MakeCamera puts each camera on a new object in the EngineTest scene;
 * the tests then change Screen or the camera's fields and read the result straight away, without
 * running a frame. Screen is shared static state, so a test that depends on pixels or aspect sets
 * its size first. The parameterised suite turns pixels into rays and world points and expects the
 * same pixels back.
 */
#include "platform/anim/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "anim_test_util.hpp"

using namespace engine;
using animtest::EngineTest;
using animtest::Near;

namespace {

class CameraTest : public EngineTest {
 protected:
  // Position is in world space and the angles are in degrees; the defaults leave the camera at the
  // origin looking along +Z.
  Camera* MakeCamera(const std::string& name, const Vector3& at = {}, const Vector3& euler = {}) {
    GameObject* go = Make(name);
    go->transform()->set_position(at);
    go->transform()->set_eulerAngles(euler);
    return go->AddComponent<Camera>();
  }
};

// An unset aspect is worked out from the current screen: 540 / 960 = 0.5625, then 900 / 2000 =
// 0.45. A set value holds through later screen changes until ResetAspect hands the choice back to
// the screen.
TEST_F(CameraTest, AspectFollowsTheScreenUntilSet) {
  Camera* cam = MakeCamera("main");
  Screen::Set(540, 960);
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
  Screen::Set(900, 2000);
  EXPECT_FLOAT_EQ(cam->aspect(), 0.45f);
  EXPECT_EQ(cam->pixelWidth(), 900);
  cam->set_aspect(2.0f);
  Screen::Set(540, 960);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  cam->set_aspect(0.0f);  // not a shape: ignored
  // NaN fails every ordered comparison, so a guard that only looked for values at or below zero
  // would let it in.
  cam->set_aspect(std::nanf(""));
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  cam->ResetAspect();
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
}

TEST_F(CameraTest, MatricesFollowTheOpenGlConvention) {
  Screen::Set(540, 960);
  Camera* cam = MakeCamera("main", Vector3(1, 2, 3), Vector3(0, 90, 0));
  cam->fieldOfView = 70.0f;
  cam->nearClipPlane = 0.5f;
  cam->farClipPlane = 500.0f;
  // glm wants the vertical field of view in radians, while fieldOfView holds degrees.
  const Matrix4 expected = glm::perspective(glm::radians(70.0f), 0.5625f, 0.5f, 500.0f);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(cam->projectionMatrix()[c][r], expected[c][r], 1e-6f);

  const Matrix4 view = cam->worldToCameraMatrix();
  EXPECT_TRUE(Near(Vector3(view * Vector4(1, 2, 3, 1)), Vector3(0.0f)));
  // Looking along world +X (yaw 90): a point ahead lands on camera-space -Z.
  EXPECT_TRUE(Near(Vector3(view * Vector4(11, 2, 3, 1)), Vector3(0, 0, -10)));
  // Up stays up: the object's forward is +Z and camera space looks down -Z, so the depth axis
  // changes sign and height does not.
  EXPECT_TRUE(Near(Vector3(view * Vector4(1, 5, 3, 1)), Vector3(0, 3, 0)));
  EXPECT_TRUE(Near(Vector3(cam->cameraToWorldMatrix() * Vector4(0, 0, -10, 1)), Vector3(11, 2, 3)));
  // Scale on the object does not stretch the view.
  cam->transform()->set_localScale(Vector3(4.0f));
  EXPECT_TRUE(Near(Vector3(cam->worldToCameraMatrix() * Vector4(11, 2, 3, 1)), Vector3(0, 0, -10)));
}

TEST_F(CameraTest, APointStraightAheadIsInTheMiddleOfTheScreen) {
  Screen::Set(540, 960);
  Camera* cam = MakeCamera("main", Vector3(0, 10, -20), Vector3(10, 30, 0));
  const Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 25.0f;
  // The z of a screen point is the distance along the view axis in world units, here 25, not a
  // depth squeezed into 0 to 1.
  EXPECT_TRUE(Near(cam->WorldToScreenPoint(ahead), Vector3(270, 480, 25), 1e-2f));
  EXPECT_TRUE(Near(cam->WorldToViewportPoint(ahead), Vector3(0.5f, 0.5f, 25), 1e-4f));
  EXPECT_TRUE(Near(cam->ViewportToWorldPoint(Vector3(0.5f, 0.5f, 25)), ahead, 1e-3f));
  // The top edge of the view is half the field of view above the axis.
  cam->fieldOfView = 60.0f;
  const Vector3 top = cam->ViewportToWorldPoint(Vector3(0.5f, 1.0f, 10.0f));
  const Vector3 toTop = glm::normalize(top - cam->transform()->position());
  // fieldOfView is the full vertical angle, so the top edge is 60 / 2 = 30 degrees up. With x at
  // 0.5 the direction has no sideways part.
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(toTop, cam->transform()->forward()))), 30.0f, 1e-2f);
  EXPECT_NEAR(glm::dot(toTop, cam->transform()->right()), 0.0f, 1e-5f);
  // A point behind the camera has a negative depth.
  EXPECT_LT(cam->WorldToScreenPoint(cam->transform()->position() - cam->transform()->forward()).z, 0.0f);
}

struct RoundTripCase {
  const char* name;
  Vector3 position;
  Vector3 euler;
  float fov;
  bool orthographic;
  int width, height;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture with the parameter interface, so the test body can use both MakeCamera and
// GetParam.
class CameraRoundTripTable : public CameraTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Every point along the ray through a pixel projects back onto that pixel.
TEST_P(CameraRoundTripTable, PointsOnAScreenRayProjectBackToThePixel) {
  const RoundTripCase& c = GetParam();
  Screen::Set(c.width, c.height);
  Camera* cam = MakeCamera("cam", c.position, c.euler);
  cam->fieldOfView = c.fov;
  cam->orthographic = c.orthographic;
  cam->orthographicSize = 7.0f;
  const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
  // The centre, two opposite corners and two uneven points. A flipped axis would go unseen at the
  // centre, but not at the uneven points.
  for (const Vector3& px : {Vector3(w / 2, h / 2, 0), Vector3(0, 0, 0), Vector3(w, h, 0),
                            Vector3(w * 0.1f, h * 0.8f, 0), Vector3(w * 0.93f, h * 0.02f, 0)}) {
    const Ray ray = cam->ScreenPointToRay(px);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The ray starts on the near plane.
    EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClipPlane, 1e-3f);
    // d runs along the unit direction from the near plane and is not a depth: for an off-centre
    // pixel in perspective, depth grows by less than d.
    for (float d : {1.0f, 17.0f, 230.0f}) {
      const Vector3 back = cam->WorldToScreenPoint(ray.GetPoint(d));
      EXPECT_NEAR(back.x, px.x, 0.05f) << "pixel " << px.x << "," << px.y << " at " << d;
      EXPECT_NEAR(back.y, px.y, 0.05f) << "pixel " << px.x << "," << px.y << " at " << d;
    }
    // And the world point of a pixel at a depth comes back with that depth.
    const Vector3 world = cam->ScreenToWorldPoint(Vector3(px.x, px.y, 42.0f));
    EXPECT_TRUE(Near(cam->WorldToScreenPoint(world), Vector3(px.x, px.y, 42.0f), 0.05f));
  }
}

// The lambda turns each name into a test name suffix, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraRoundTripTable,
    ::testing::Values(RoundTripCase{"portrait_identity", {0, 0, 0}, {0, 0, 0}, 60.0f, false, 540, 960},
                      RoundTripCase{
                          "tall_wide_angle_turned", {5, 12, -40}, {15, -35, 0}, 100.0f, false, 900, 2000},
                      RoundTripCase{"landscape_rolled", {-3, 2, 8}, {-5, 170, 20}, 40.0f, false, 1920, 1080},
                      RoundTripCase{"narrow_zoom", {0, 3, -80}, {2, 0, 0}, 8.0f, false, 540, 960},
                      RoundTripCase{"orthographic", {1, 2, 3}, {30, 45, 0}, 60.0f, true, 540, 960}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, MainPrefersTheTaggedCameraThenTheFirstLiveOne) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* sniper = MakeCamera("sniper");
  Camera* input = MakeCamera("input");
  EXPECT_EQ(Camera::main(), sniper) << "untagged: the first live camera";
  Camera* main = MakeCamera("main");
  main->gameObject()->set_tag("MainCamera");
  EXPECT_EQ(Camera::main(), main);
  main->set_enabled(false);
  EXPECT_EQ(Camera::main(), sniper);
  sniper->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), input);
  main->set_enabled(true);
  EXPECT_EQ(Camera::main(), main);
  // No frame runs after Destroy, so the camera must drop out of the choice at the call itself,
  // though it is still tagged and enabled.
  scene.Destroy(main->gameObject());
  EXPECT_EQ(Camera::main(), input) << "one being destroyed is no longer main";
}

TEST_F(CameraTest, AllCamerasComeInDrawingOrder) {
  Camera* a = MakeCamera("a");
  Camera* b = MakeCamera("b");
  Camera* c = MakeCamera("c");
  Camera* off = MakeCamera("off");
  // a and c tie at 2 while b has -1, so the order b, a, c needs a stable sort by depth. The
  // disabled camera is left out.
  a->depth = 2.0f;
  b->depth = -1.0f;
  c->depth = 2.0f;
  off->set_enabled(false);
  std::vector<Camera*> all;
  Camera::GetAllCameras(all);
  EXPECT_EQ(all, (std::vector<Camera*>{b, a, c})) << "equal depths keep their order";
}

}  // namespace
