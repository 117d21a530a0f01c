/*
 * Checks where a RectTransform ends up, given its anchors, pivot, offset, size and parents. The
 * fixture puts one canvas in a headless scene; the tests hang elements under it, set the layout
 * fields and read the computed rectangles straight back. No frame is stepped between a write and a
 * read, so the getters must answer from the current fields and screen size. Layout fields and
 * rect() are in canvas units, screenRect() and the world corners in screen pixels, with y growing
 * upwards.
 */
#include "platform/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "ui_fixture.hpp"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

// Uses EXPECT rather than ASSERT, so a failure reports each wrong field and a caller's loop still
// goes on to its next case.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// 540x960 screen under a 1080x1920 reference: every canvas unit is half a pixel.
class RectTransformLayout : public ui_test::UiFixture {
 public:
  RectTransformLayout() : UiFixture(540, 960) { canvas = MakeCanvas("Canvas"); }

  // Public because the case builders reach it through a RectTransformLayout&; a protected member
  // would not compile there, inside the test's derived class.
  RectTransform* Child(engine::Transform* parent) {
    return scene().CreateGameObject("Element", parent)->AddComponent<RectTransform>();
  }

  engine::Canvas* canvas = nullptr;
};

TEST_F(RectTransformLayout, ScreenRectsFromAnchorsPivotsAndParents) {
  struct Case {
    const char* name;
    std::function<RectTransform*(RectTransformLayout&, engine::Transform*)> build;
    Rect screen;
  };
  const Case cases[] = {
      {"centred fixed size",
       [](RectTransformLayout& f, engine::Transform* root) {
         RectTransform* r = f.Child(root);
         // Anchors and pivot stay at their centred defaults: 100x50 units are 50x25 pixels around
         // (270, 480), so the corner is 270 - 25 = 245 and 480 - 12.5 = 467.5.
         r->sizeDelta = {100, 50};
         return r;
       },
       {245, 467.5f, 50, 25}},
      {"bottom-left anchor, pivot at its corner",
       [](RectTransformLayout& f, engine::Transform* root) {
         RectTransform* r = f.Child(root);
         r->anchorMin = r->anchorMax = {0, 0};
         r->pivot = {0, 0};
         r->anchoredPosition = {10, 20};
         r->sizeDelta = {100, 50};
         return r;
       },
       {5, 10, 50, 25}},
      {"stretched both ways with margins",
       [](RectTransformLayout& f, engine::Transform* root) {
         RectTransform* r = f.Child(root);
         r->anchorMin = {0, 0};
         r->anchorMax = {1, 1};
         // On a stretched axis sizeDelta is added to the anchor span: 1080 - 40 = 1040 units are
         // 520 pixels, and the centred pivot leaves 10 on either side.
         r->sizeDelta = {-40, -100};
         return r;
       },
       {10, 25, 520, 910}},
      {"top bar stretched across, pivot at its top",
       [](RectTransformLayout& f, engine::Transform* root) {
         RectTransform* r = f.Child(root);
         r->anchorMin = {0, 1};
         r->anchorMax = {1, 1};
         r->pivot = {0.5f, 1};
         // The top edge is at 1920 - 30 = 1890 units and the bar hangs 200 below it, so its bottom
         // is at 1690 units, 845 pixels.
         r->anchoredPosition = {0, -30};
         r->sizeDelta = {0, 200};
         return r;
       },
       {0, 845, 540, 100}},
      {"top-right corner, pivot top-right",
       [](RectTransformLayout& f, engine::Transform* root) {
         RectTransform* r = f.Child(root);
         r->anchorMin = r->anchorMax = {1, 1};
         r->pivot = {1, 1};
         r->anchoredPosition = {-10, -10};
         r->sizeDelta = {200, 100};
         return r;
       },
       {435, 905, 100, 50}},
      {"stretched inside a stretched parent, pivot off-centre",
       [](RectTransformLayout& f, engine::Transform* root) {
         RectTransform* parent = f.Child(root);
         parent->anchorMin = {0, 0};
         parent->anchorMax = {1, 1};
         parent->sizeDelta = {-80, -80};
         RectTransform* r = f.Child(parent->transform());
         // Anchors are fractions of the parent, not of the screen. The parent is 1000x1840 units
         // from (40, 40), so the left edge is 40 + 0.25 * 1000 = 290 units, 145 pixels, and the
         // height 0.5 * 1840 = 920 units, 460 pixels.
         r->anchorMin = {0.25f, 0};
         r->anchorMax = {0.75f, 0.5f};
         r->pivot = {0, 0};
         r->sizeDelta = {0, 0};
         return r;
       },
       {145, 20, 250, 460}},
      {"pivot moves the stretched rectangle's anchored offset",
       [](RectTransformLayout& f, engine::Transform* root) {
         RectTransform* r = f.Child(root);
         r->anchorMin = {0, 0};
         r->anchorMax = {1, 0};
         r->pivot = {1, 0};
         r->anchoredPosition = {-20, 40};
         r->sizeDelta = {-100, 60};
         return r;
       },
       // Width 980 ending 20 units left of the right edge, 40 up.
       {40, 20, 490, 30}},
      {"parent scaled 2x about its pivot",
       [](RectTransformLayout& f, engine::Transform* root) {
         RectTransform* parent = f.Child(root);
         parent->sizeDelta = {100, 100};
         parent->transform()->set_localScale({2, 2, 1});
         RectTransform* r = f.Child(parent->transform());
         // The parent's scale acts on both offset and size: 25 becomes 50 units (25 pixels right
         // of 270) and 10 becomes 20 units (10 pixels), so the left edge is 295 - 5 = 290.
         r->anchoredPosition = {25, 0};
         r->sizeDelta = {10, 10};
         return r;
       },
       {290, 475, 10, 10}},
      {"plain holder without a RectTransform is passed through",
       [](RectTransformLayout& f, engine::Transform* root) {
         engine::GameObject* holder = f.scene().CreateGameObject("Holder", root);
         RectTransform* r = f.Child(holder->transform());
         r->anchorMin = {0, 0};
         r->anchorMax = {1, 1};
         r->sizeDelta = {0, 0};
         return r;
       },
       {0, 0, 540, 960}},
      {"negative scale flips but stays a proper rectangle",
       [](RectTransformLayout& f, engine::Transform* root) {
         RectTransform* r = f.Child(root);
         r->pivot = {0, 0};
         r->sizeDelta = {100, 40};
         // Mirrored about its left edge, the element runs from the canvas centre at 540 back to
         // 440 units, 220 pixels; the width must still come out positive.
         r->transform()->set_localScale({-1, 1, 1});
         return r;
       },
       {220, 480, 50, 20}},
  };
  // Elements of earlier cases stay on the canvas. A rectangle depends on its own chain of parents,
  // so these siblings do not shift it.
  for (const Case& c : cases) {
    RectTransform* r = c.build(*this, canvas->transform());
    ExpectRect(r->screenRect(), c.screen, c.name);
    const auto corners = r->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, which is enough to rebuild the rectangle.
    const Rect fromCorners = Rect::FromCorners(corners[0], corners[2]);
    ExpectRect(fromCorners, c.screen, std::string(c.name) + " (corners)");
    EXPECT_TRUE(r->Contains(c.screen.center())) << c.name;
    EXPECT_FALSE(r->Contains(c.screen.max() + Vector2{1, 1})) << c.name;
  }
}

TEST_F(RectTransformLayout, LocalRectIsInCanvasUnitsAroundThePivot) {
  RectTransform* r = Child(canvas->transform());
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  r->pivot = {0.25f, 1.0f};
  r->sizeDelta = {-80, -120};
  // The origin is the pivot: width 1080 - 80 = 1000 with a quarter of it to the left gives x =
  // -250, and a pivot on the top edge puts the whole 1800 below it.
  ExpectRect(r->rect(), {-250, -1800, 1000, 1800}, "rect");
  EXPECT_NEAR(r->screenScale().x, 0.5f, 1e-6f);
}

TEST_F(RectTransformLayout, SizeWithCurrentAnchorsAccountsForTheStretch) {
  RectTransform* r = Child(canvas->transform());
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 0.5f};
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 400);
  EXPECT_NEAR(r->rect().width, 300, 1e-3f);
  EXPECT_NEAR(r->rect().height, 400, 1e-3f);
  // The stored sizeDelta is the wanted size less the anchor span. Vertically the anchors cover
  // half of 1920, so 400 is kept as 400 - 960 = -560.
  EXPECT_NEAR(r->sizeDelta.x, 300 - 1080, 1e-3f);
  EXPECT_NEAR(r->sizeDelta.y, 400 - 960, 1e-3f);
}

TEST_F(RectTransformLayout, LayoutFollowsTheScreenWhenItChanges) {
  RectTransform* r = Child(canvas->transform());
  r->anchorMin = r->anchorMax = {1, 0};
  r->pivot = {1, 0};
  r->sizeDelta = {108, 192};
  // The scale goes from 0.5 to 1 here, and the rectangle is read again at once: right edge 1080,
  // less 108, gives 972.
  engine::Screen::Set(1080, 1920);
  ExpectRect(r->screenRect(), {972, 0, 108, 192}, "reference size");
  engine::Screen::Set(540, 960);
  ExpectRect(r->screenRect(), {486, 0, 54, 96}, "half size");
}

TEST_F(RectTransformLayout, ScreenPointBackToLocalUnits) {
  RectTransform* r = Child(canvas->transform());
  r->anchoredPosition = {100, -200};
  // The pivot is on screen at (270 + 50, 480 - 100). The extra 10 and 5 pixels are the distance
  // from it, and double when turned into canvas units.
  const Vector2 local = r->ScreenToLocalPoint({270 + 50 + 10, 480 - 100 + 5});
  EXPECT_NEAR(local.x, 20, 1e-3f);
  EXPECT_NEAR(local.y, 10, 1e-3f);
}

TEST_F(RectTransformLayout, WithoutACanvasTheScreenPixelsAreTheParent) {
  RectTransform* r = scene().CreateGameObject("Loose")->AddComponent<RectTransform>();
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  r->sizeDelta = {0, 0};
  // With no canvas above it there is no scale either: one unit is one pixel.
  ExpectRect(r->screenRect(), {0, 0, 540, 960}, "loose");
  EXPECT_EQ(r->rootCanvas(), nullptr);
}

}  // namespace
