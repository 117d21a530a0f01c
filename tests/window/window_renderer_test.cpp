// The window's passes drawing into a real window: UI elements on world objects (a ship's HP
// number) left out where nearer geometry hides their object, the named sprites' shapes, a
// label drawn anew when its text changes, and the font ready before the first frame.
#include "platform/render/window_renderer.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/anim/mesh_renderer.hpp"
#include "platform/backend/sdl_backend.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/anchor_occlusion.hpp"
#include "platform/render/builtin_meshes.hpp"
#include "platform/render/screenshot.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/world_element_bounds.hpp"

namespace {

using engine::Vector3;

TEST(AnchorOcclusionTest, ANearerSurfaceCoversOnlyBeyondTheMargin) {
  struct Case {
    float scene, anchor;
    bool covers;
  };
  const Case cases[] = {
      {10.0f, 20.0f, true},   // a wall well in front
      {19.6f, 20.0f, false},  // inside the half-unit margin: the label's own deck
      {30.0f, 20.0f, false},  // the surface is behind the point
      {95.0f, 100.0f, true},  // far off, the margin is 2% of the distance: 2 units
      {98.5f, 100.0f, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::AnchorOcclusion::Covers(c.scene, c.anchor), c.covers)
        << c.scene << " against " << c.anchor;
}

// A window with a camera at the origin looking down +Z at a grey wall 20 ahead (its front
// face at 19.5), and a magenta square laid out around a world object's place on the screen.
class WindowFrameTest : public ::testing::Test {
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

  engine::Screenshot Frame() {
    engine::Screenshot shot;
    backend->SetAfterRender(
        [&] { shot = engine::Screenshot::Capture(engine::Screen::width(), engine::Screen::height()); });
    backend->RunFrame();
    return shot;
  }
  static bool Magenta(const engine::Screenshot& shot, size_t pixel) {
    const std::uint8_t* p = &shot.rgb[pixel * 3];
    return p[0] > 230 && p[1] < 30 && p[2] > 230;
  }
  // Magenta pixels in the frame drawn with the ship at `at`.
  int LabelPixels(const Vector3& at) {
    ship->transform()->set_position(at);
    const engine::Screenshot shot = Frame();
    int n = 0;
    for (size_t i = 0; i < shot.rgb.size() / 3; ++i) n += Magenta(shot, i) ? 1 : 0;
    return n;
  }

  std::optional<engine::SdlBackend> backend;
  engine::WindowRenderer renderer;
  engine::GameObject* wall = nullptr;
  engine::GameObject* ship = nullptr;
};

TEST_F(WindowFrameTest, AnElementOnAWorldObjectIsLeftOutWhereTheSceneHidesIt) {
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
    if (c.shown)
      EXPECT_GT(pixels, 5000);
    else
      EXPECT_EQ(pixels, 0);
  }
  wall->transform()->set_position({100.0f, 0.0f, 20.0f});
  EXPECT_GT(LabelPixels({0.0f, 0.0f, 40.0f}), 5000) << "the wall moved aside: nothing hides it";
}

// A label that knows its object's box: the object's own parts (here the wall, inside the box)
// never hide it, while something nearer than the whole box still does; and with its anchor
// above the top edge it stays on the screen, under the top band, while the box's middle is in
// view.
TEST_F(WindowFrameTest, AnElementWithItsObjectsBoundsIsHiddenOnlyByOthersAndStaysInSight) {
  auto* bounds = ship->transform()->GetChild(0)->gameObject()->AddComponent<engine::WorldElementBounds>();
  struct Case {
    const char* what;
    Vector3 at, center, size;
    bool wallShown;
    bool shown;
  };
  const Case cases[] = {
      {"the wall is its own hull",
       {0.0f, 0.0f, 40.0f},
       {0.0f, 0.0f, -15.0f},
       {10.0f, 10.0f, 42.0f},
       true,
       true},
      {"the wall stands before its box",
       {0.0f, 0.0f, 40.0f},
       {0.0f, 0.0f, 0.0f},
       {4.0f, 4.0f, 4.0f},
       true,
       false},
      {"anchor over the top, middle in view",
       {0.0f, 40.0f, 40.0f},
       {0.0f, -40.0f, 0.0f},
       {8.0f, 8.0f, 8.0f},
       false,
       true},
      {"anchor and middle over the top",
       {0.0f, 40.0f, 40.0f},
       {0.0f, 0.0f, 0.0f},
       {8.0f, 8.0f, 8.0f},
       false,
       false},
      {"middle behind the camera",
       {0.0f, 40.0f, 40.0f},
       {0.0f, -40.0f, -60.0f},
       {8.0f, 8.0f, 8.0f},
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wall->SetActive(c.wallShown);
    bounds->center = c.center;
    bounds->size = c.size;
    ship->transform()->set_position(c.at);
    const engine::Screenshot shot = Frame();
    ASSERT_GT(shot.width, 0);
    int top = shot.height, n = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (Magenta(shot, static_cast<size_t>(y) * shot.width + x)) {
          top = std::min(top, y);
          ++n;
        }
    if (!c.shown) {
      EXPECT_EQ(n, 0);
      continue;
    }
    EXPECT_GT(n, 5000);
    EXPECT_GE(top, 170 - 1) << "under the top band";
  }
}

// The crown and the advertisement badge are shapes, not plain squares: drawn magenta over the
// whole window, they leave the background at their notches and show their dark cut-outs.
TEST_F(WindowFrameTest, AnElementOnAWorldObjectStaysOnScreenUnderTheTopBand) {
  wall->SetActive(false);
  // The label's object stands in the view, near its top right corner.
  ship->transform()->set_position({11.0f, 20.0f, 40.0f});
  const engine::Screenshot shot = Frame();
  ASSERT_GT(shot.width, 0);
  int top = shot.height, right = 0, n = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (Magenta(shot, static_cast<size_t>(y) * shot.width + x)) {
        top = std::min(top, y);
        right = std::max(right, x);
        ++n;
      }
  ASSERT_GT(n, 5000) << "the label is drawn";
  // 340 canvas units of band and 12 of margin, at half scale on the 540x960 window.
  EXPECT_GE(top, 170 - 1) << "under the top band";
  EXPECT_LE(right, shot.width - 6 + 1) << "inside the right edge";
}

TEST_F(WindowFrameTest, EachPictureHasItsShapeAndAnUnknownNameShowsNothing) {
  ship->SetActive(false);
  wall->SetActive(false);
  engine::GameObject* canvas = backend->scene().CreateGameObject("Canvas");
  auto* whole = canvas->AddComponent<engine::RectTransform>();
  whole->anchorMin = {0.0f, 0.0f};
  whole->anchorMax = {1.0f, 1.0f};
  whole->sizeDelta = {0.0f, 0.0f};
  engine::GameObject* picture = backend->scene().CreateGameObject("Picture", canvas->transform());
  auto* rect = picture->AddComponent<engine::RectTransform>();
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->sizeDelta = {0.0f, 0.0f};
  auto* image = picture->AddComponent<engine::Image>();
  image->color = {1.0f, 0.0f, 1.0f, 1.0f};
  struct Spot {
    float fx, fy;  // fractions of the window, from the top-left
    bool filled;
  };
  struct Case {
    const char* sprite;
    std::vector<Spot> spots;
  };
  const Case cases[] = {
      {"crown",
       {{0.5f, 0.65f, true},
        {0.5f, 0.2f, true},
        {0.3f, 0.2f, false},
        {0.7f, 0.2f, false},
        {0.02f, 0.5f, false}}},
      // The plate across the middle, its play sign, nothing above or below it.
      {"ads",
       {{0.05f, 0.5f, true},
        {0.2f, 0.5f, false},
        {0.5f, 0.1f, false},
        {0.5f, 0.9f, false},
        {0.95f, 0.4f, true}}},
      // An image without a picture is a plain rectangle of its colour.
      {"", {{0.3f, 0.2f, true}, {0.02f, 0.02f, true}}},
      // A name the game has no drawing for shows nothing at all, never a stand-in.
      {"no such picture", {{0.5f, 0.5f, false}, {0.3f, 0.2f, false}, {0.02f, 0.02f, false}}},
      // The defeat's emblem: the skull's crown over its bones, the corners clear.
      {"skull", {{0.5f, 0.3f, true}, {0.02f, 0.02f, false}, {0.98f, 0.02f, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    image->sprite = c.sprite;
    const engine::Screenshot shot = Frame();
    ASSERT_GT(shot.width, 0);
    for (const Spot& s : c.spots) {
      const size_t x = static_cast<size_t>(s.fx * shot.width), y = static_cast<size_t>(s.fy * shot.height);
      EXPECT_EQ(Magenta(shot, y * shot.width + x), s.filled) << "at " << s.fx << ", " << s.fy;
    }
  }
}

TEST_F(WindowFrameTest, TheFontAtlasIsBuiltBeforeTheFirstFrame) {
  ASSERT_EQ(renderer.framesDrawn(), 0);
  const ImFont* font = renderer.ui().font();
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->ContainerAtlas->IsBuilt());
  EXPECT_NE(font->ContainerAtlas->TexID, ImTextureID{}) << "uploaded, not only rasterised";
}

TEST_F(WindowFrameTest, ALabelIsDrawnAnewEachTimeItsTextChanges) {
  ship->SetActive(false);
  wall->SetActive(false);
  engine::GameObject* label = backend->scene().CreateGameObject("Counter");
  auto* rect = label->AddComponent<engine::RectTransform>();
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->sizeDelta = {0.0f, 0.0f};
  auto* text = label->AddComponent<engine::Text>();
  text->fontSize = 160.0f;
  text->color = {1.0f, 1.0f, 1.0f, 1.0f};
  auto whitePixels = [&] {
    const engine::Screenshot shot = Frame();
    int n = 0;
    for (size_t i = 0; i < shot.rgb.size() / 3; ++i) {
      const std::uint8_t* p = &shot.rgb[i * 3];
      n += p[0] > 230 && p[1] > 230 && p[2] > 230 ? 1 : 0;
    }
    return n;
  };
  // A long text, a short one laid out into the same room, a rich one over two lines, then the
  // first again: each frame shows the text it was given.
  text->text = "888888";
  const int eights = whitePixels();
  text->text = "1";
  const int one = whitePixels();
  text->text = "<color=#000000>88</color>\n8";
  const int rich = whitePixels();
  text->text = "888888";
  const int eightsAgain = whitePixels();
  EXPECT_GT(one, 0);
  EXPECT_LT(one * 5, eights) << "a 1 is a thin fraction of six eights";
  EXPECT_GT(rich, eights / 10) << "one white eight of six";
  EXPECT_LT(rich, eights / 3) << "the black eights are not white";
  EXPECT_EQ(eightsAgain, eights);
}

}  // namespace
