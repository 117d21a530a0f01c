/*
 * Checks how a canvas turns the screen size into its own units. The first tests ask a bare
 * CanvasScaler for its factor, with no scene. The fixture tests then read scale, size and sorting
 * order from real canvases, where a changed scaler or sorting field shows at the next read without
 * a frame in between.
 */
#include "platform/ui/canvas.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/canvas_scaler.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::CanvasScaler;

TEST(CanvasScaler, FactorsForScreenSizes) {
  using Mode = CanvasScaler::ScreenMatchMode;
  struct Case {
    int w, h;
    Mode mode;
    float match;
    float factor;
  };
  // The factor comes from two ratios, screen width / 1080 and screen height / 1920. For 1080x2400
  // they are 1 and 1.25, and the match value blends from the first to the second. When both are
  // equal, as for 540x960, the match value makes no difference. Expand takes the smaller ratio and
  // Shrink the larger, so 2160x1920 gives 1 and 2.
  const Case cases[] = {
      {1080, 1920, Mode::MatchWidthOrHeight, 0.0f, 1.0f},
      {540, 960, Mode::MatchWidthOrHeight, 0.0f, 0.5f},
      {540, 960, Mode::MatchWidthOrHeight, 0.7f, 0.5f},
      {1080, 2400, Mode::MatchWidthOrHeight, 0.0f, 1.0f},
      {1080, 2400, Mode::MatchWidthOrHeight, 1.0f, 1.25f},
      // Halfway in log space: the geometric mean of the two ratios.
      {2160, 1920, Mode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
      {1920, 1080, Mode::MatchWidthOrHeight, 0.0f, 1920.0f / 1080.0f},
      {1920, 1080, Mode::MatchWidthOrHeight, 1.0f, 1080.0f / 1920.0f},
      {1080, 1920, Mode::MatchWidthOrHeight, 3.0f, 1.0f},  // clamped
      {720, 2400, Mode::MatchWidthOrHeight, 2.0f, 1.25f},  // clamped to height
      {2160, 1920, Mode::Expand, 0.0f, 1.0f},
      {2160, 1920, Mode::Shrink, 0.0f, 2.0f},
  };
  for (const Case& c : cases) {
    CanvasScaler s;
    s.screenMatchMode = c.mode;
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ScaleFactorFor(c.w, c.h), c.factor, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
  }
}

TEST(CanvasScaler, ConstantPixelSizeAndBrokenReferences) {
  CanvasScaler s;
  s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  s.scaleFactor = 2.0f;
  EXPECT_FLOAT_EQ(s.ScaleFactorFor(540, 960), 2.0f);
  // A zero factor would make the canvas size a division by zero, so 1 is used instead.
  s.scaleFactor = 0.0f;
  EXPECT_FLOAT_EQ(s.ScaleFactorFor(540, 960), 1.0f);

  CanvasScaler broken;
  // A reference side of zero has no usable ratio, so the factor falls back to 1 here as well.
  broken.referenceResolution = {0.0f, 1920.0f};
  EXPECT_FLOAT_EQ(broken.ScaleFactorFor(540, 960), 1.0f);
}

class CanvasOnScreen : public ui_test::UiFixture {
 protected:
  // A screen taller than the reference makes the width and height ratios differ, so a change of
  // match becomes visible.
  CanvasOnScreen() : UiFixture(1080, 2400) {}
};

TEST_F(CanvasOnScreen, SizeIsTheScreenInCanvasUnits) {
  engine::Canvas* c = MakeCanvas("Canvas");
  EXPECT_FLOAT_EQ(c->scaleFactor(), 1.0f);
  EXPECT_FLOAT_EQ(c->size().x, 1080.0f);
  EXPECT_FLOAT_EQ(c->size().y, 2400.0f);

  c->gameObject()->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1.0f;
  EXPECT_FLOAT_EQ(c->scaleFactor(), 1.25f);
  // The size is pixels divided by the factor: 1080 / 1.25 = 864 and 2400 / 1.25 = 1920.
  EXPECT_FLOAT_EQ(c->size().x, 864.0f);
  EXPECT_FLOAT_EQ(c->size().y, 1920.0f);

  // A disabled scaler leaves the canvas in pixels.
  c->gameObject()->GetComponent<CanvasScaler>()->set_enabled(false);
  EXPECT_FLOAT_EQ(c->scaleFactor(), 1.0f);
}

TEST_F(CanvasOnScreen, NestedCanvasSharesUnitsAndSortsOnlyWhenOverriding) {
  engine::Canvas* root = MakeCanvas("Canvas", 3);
  root->gameObject()->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1.0f;
  engine::Canvas* nested = MakeCanvas("Nested", 9, root->transform());
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_EQ(nested->rootCanvas(), root);
  // The nested canvas takes its scale from the root, whose height match gives 1.25.
  EXPECT_FLOAT_EQ(nested->scaleFactor(), 1.25f);
  // Its own order of 9 counts only once overrideSorting is set. Until then the root's 3 applies.
  EXPECT_EQ(nested->effectiveSortingOrder(), 3);
  nested->overrideSorting = true;
  EXPECT_EQ(nested->effectiveSortingOrder(), 9);
}

}  // namespace
