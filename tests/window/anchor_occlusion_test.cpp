// UI elements on world objects (a ship's HP number) drawn in a real window: left out where
// nearer geometry hides their object, or where it is behind the camera.
#include "platform/render/anchor_occlusion.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "platform/anim/mesh_renderer.hpp"
#include "platform/backend/sdl_backend.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/builtin_meshes.hpp"
#include "platform/render/screenshot.hpp"
#include "platform/render/window_renderer.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {

using engine::Vector3;

TEST(AnchorOcclusionTest, ANearerSurfaceCoversOnlyBeyondTheMargin) {
  struct Case {
    float scene, anchor;
    bool covers;
  };
  const Case cases[] = {
      {10.0f, 20.0f, true},    // a wall well in front
      {19.6f, 20.0f, false},   // inside the half-unit margin: the label's own deck
      {30.0f, 20.0f, false},   // the surface is behind the point
      {95.0f, 100.0f, true},   // far off, the margin is 2% of the distance: 2 units
      {98.5f, 100.0f, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::AnchorOcclusion::Covers(c.scene, c.anchor), c.covers) << c.scene << " against " << c.anchor;
}

// A camera at the origin looking down +Z at a grey wall 20 ahead (its front face at 19.5),
// and a magenta square laid out around a world object's place on the screen.
class AnchoredElementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!engine::SdlBackend::DisplayAvailable(&why)) GTEST_SKIP() << "no display (" << why << ")";
    engine::SdlBackend::Options options;
    options.vsync = false;
    backend.emplace(options);
    if (auto e = backend->Open()) GTEST_SKIP() << *e;
    ASSERT_EQ(renderer.Attach(*backend), std::nullopt);
    engine::Scene& scene = backend->scene();
    engine::GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->set_tag("MainCamera");
    cam->AddComponent<engine::Camera>()->backgroundColor = {0.2f, 0.4f, 0.8f, 1.0f};
    wall = scene.CreateGameObject("Wall");
    auto* mesh = wall->AddComponent<engine::MeshRenderer>();
    mesh->mesh = engine::BuiltinMeshes::Named("cube");
    mesh->material.color = {0.5f, 0.5f, 0.5f, 1.0f};
    wall->transform()->set_position({0.0f, 0.0f, 20.0f});
    wall->transform()->set_localScale({40.0f, 40.0f, 1.0f});
    ship = scene.CreateGameObject("Ship");
    engine::GameObject* label = scene.CreateGameObject("Label", ship->transform());
    label->AddComponent<engine::RectTransform>()->sizeDelta = {200.0f, 200.0f};
    label->AddComponent<engine::Image>()->color = {1.0f, 0.0f, 1.0f, 1.0f};
  }
  void TearDown() override { engine::Screen::Set(1080, 1920); }

  // Magenta pixels in the frame drawn with the ship at `at`.
  int LabelPixels(const Vector3& at) {
    ship->transform()->set_position(at);
    engine::Screenshot shot;
    backend->SetAfterRender([&] { shot = engine::Screenshot::Capture(engine::Screen::width(), engine::Screen::height()); });
    backend->RunFrame();
    int n = 0;
    for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3)
      n += shot.rgb[i] > 230 && shot.rgb[i + 1] < 30 && shot.rgb[i + 2] > 230 ? 1 : 0;
    return n;
  }

  std::optional<engine::SdlBackend> backend;
  engine::WindowRenderer renderer;
  engine::GameObject* wall = nullptr;
  engine::GameObject* ship = nullptr;
};

TEST_F(AnchoredElementTest, IsLeftOutWhereTheSceneHidesItsObject) {
  struct Case {
    const char* what;
    Vector3 at;
    bool shown;
  };
  const Case cases[] = {
      {"behind the wall", {0.0f, 0.0f, 40.0f}, false},
      {"in front of the wall", {0.0f, 0.0f, 15.0f}, true},
      {"on the wall's face, within the margin", {0.0f, 0.0f, 19.8f}, true},
      {"behind the camera", {0.0f, 0.0f, -15.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int pixels = LabelPixels(c.at);
    if (c.shown) EXPECT_GT(pixels, 5000);
    else EXPECT_EQ(pixels, 0);
  }
  wall->transform()->set_position({100.0f, 0.0f, 20.0f});
  EXPECT_GT(LabelPixels({0.0f, 0.0f, 40.0f}), 5000) << "the wall moved aside: nothing hides it";
}

}  // namespace
