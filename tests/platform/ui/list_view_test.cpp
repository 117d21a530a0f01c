/*
 * Tests a list that creates views only for the cells in its window and reuses them while
 * scrolling. The list asks NumberSource for the cell count, the heights and a view for each index
 * coming into sight, and the source gets that view from the list's own pool and writes the index
 * on it. Since each view carries its index as text, a reused view that was not bound again is
 * caught at once. Scroll positions are distances from the top of the content. Tweened scrolls
 * advance only when the backend steps time.
 */
#include "platform/ui/list_view.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/tween/tweens.hpp"
#include "platform/ui/text.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::GameObject;
using engine::ListView;

// A reel of numbered cells; each bound view shows its data index as text.
class NumberSource : public engine::Behaviour, public engine::IListViewDataSource {
  ENGINE_COMPONENT(NumberSource)

 public:
  int count = 100;
  float height = 90.0f;
  std::vector<float> heights;  // overrides `height` when set
  GameObject* cellTemplate = nullptr;
  int binds = 0;

  int GetNumberOfCells(ListView&) override { return count; }
  // When `heights` is used it needs at least `count` entries, as the index is not checked.
  float GetCellViewSize(ListView&, int i) override {
    return heights.empty() ? height : heights[static_cast<size_t>(i)];
  }
  GameObject* GetCellView(ListView& list, int dataIndex, int) override {
    GameObject* view = list.GetCellView(*cellTemplate);
    // The text must be written on every call, because a view from the pool still shows the cell it
    // served before.
    view->GetComponent<engine::Text>()->text = std::to_string(dataIndex);
    ++binds;
    return view;
  }
};

// The window is 270 high and the cells 90, so three cells fit exactly and a window between two
// cell edges touches four.
class ListViewReel : public ui_test::UiFixture {
 protected:
  ListViewReel() {
    canvas = MakeCanvas("Canvas");
    engine::RectTransform* viewport = MakeRect(canvas->transform(), "Reel", {0, 0}, {300, 270});
    list = viewport->gameObject()->AddComponent<ListView>();

    GameObject* cell = scene().CreateGameObject("SlotCell");
    cell->AddComponent<engine::RectTransform>()->sizeDelta = {300, 90};
    cell->AddComponent<engine::Text>();
    // The template itself stays hidden. The source never activates the views it returns, and
    // Visible checks that they are active.
    cell->SetActive(false);

    source = scene().CreateGameObject("SlotMachine")->AddComponent<NumberSource>();
    // Has to be set before the list asks for a cell, since GetCellView dereferences it.
    source->cellTemplate = cell;
    list->SetDataSource(source);
  }

  // Data indices of the visible cells, and a check that each view shows its own index
  // and sits where its cell is.
  std::vector<int> Visible() {
    std::vector<int> out;
    for (const auto& c : list->activeCells()) {
      out.push_back(c.dataIndex);
      GameObject* v = c.view.Get();
      EXPECT_TRUE(v && v->activeSelf());
      // EXPECT_TRUE does not leave the function, so a missing view has to be skipped before it is
      // used.
      if (!v) continue;
      EXPECT_EQ(v->GetComponent<engine::Text>()->text, std::to_string(c.dataIndex));
      auto* rt = v->GetComponent<engine::RectTransform>();
      // Content runs downwards while y points up, hence the minus. With the scroll at 900, cell 11
      // has its top at 990 and sits at -90.
      EXPECT_FLOAT_EQ(rt->anchoredPosition.y, -(list->CellTop(c.dataIndex) - list->scrollPosition()));
    }
    return out;
  }

  // Cell views that exist under the list (active or waiting in the pool).
  int ViewsMade() const { return list->transform()->childCount(); }
  // Views waiting in the pool remain children of the list but are inactive, so only the active
  // flag tells them apart.
  int ViewsActive() const {
    int n = 0;
    for (auto* t : list->transform()->children()) n += t->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }

  engine::Canvas* canvas = nullptr;
  ListView* list = nullptr;
  NumberSource* source = nullptr;
};

TEST_F(ListViewReel, OnlyVisibleCellsHaveViews) {
  list->ReloadData();
  // Cell 3 starts at 270, exactly on the bottom edge, and does not count as visible.
  EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ViewsActive(), 3);
  EXPECT_FLOAT_EQ(list->contentHeight(), 9000.0f);
  // 100 cells of 90 make 9000, and the last position leaves one full window: 9000 - 270 = 8730.
  EXPECT_FLOAT_EQ(list->maxScrollPosition(), 8730.0f);

  list->SetScrollPosition(45.0f);  // half a cell: four cells show
  EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ViewsActive(), 4);
}

TEST_F(ListViewReel, ScrollingRecyclesAndRebinds) {
  list->ReloadData();
  // Scrolling half a cell first brings the number of views to four, the largest number needed, so
  // any view made later would be a failure to reuse.
  list->SetScrollPosition(45.0f);
  const int made = ViewsMade();
  // Steps of 37 do not line up with the cell height, so the window stops at many different offsets
  // within a cell.
  for (float p = 45.0f; p <= 3000.0f; p += 37.0f) {
    list->SetScrollPosition(p);
    EXPECT_LE(ViewsActive(), 4);
  }
  list->SetScrollPosition(900.0f);
  EXPECT_EQ(Visible(), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(ViewsMade(), made) << "views come back from the pool, no new copies";
  EXPECT_GT(source->binds, 30) << "every cell that came in was bound";

  // Cell 10 at the top edge, the next one a cell lower.
  EXPECT_FLOAT_EQ(list->ViewOf(10)->GetComponent<engine::RectTransform>()->anchoredPosition.y, 0.0f);
  EXPECT_FLOAT_EQ(list->ViewOf(11)->GetComponent<engine::RectTransform>()->anchoredPosition.y, -90.0f);
  EXPECT_EQ(list->ViewOf(9), nullptr);
  // The views sit inside the viewport on screen: cell 11 is the middle third.
  const engine::Rect middle = list->ViewOf(11)->GetComponent<engine::RectTransform>()->screenRect();
  // The window shows 900 to 1170 and cell 11 covers 990 to 1080, so its centre is the centre of
  // the viewport.
  EXPECT_NEAR(middle.center().y, 960.0f, 1e-3f);

  list->SetScrollPosition(-50.0f);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 0.0f);
  list->SetScrollPosition(1e6f);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 8730.0f);
  EXPECT_EQ(Visible(), (std::vector<int>{97, 98, 99}));
}

TEST_F(ListViewReel, ScrollToJumps) {
  list->ReloadData();
  bool done = false;
  // With a duration of 0 the jump happens inside the call, and the callback has run before
  // ScrollTo returns.
  list->ScrollTo(40, 0.0f, 0.0f, true, engine::Ease::Linear, 0.0f, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 3600.0f);
  EXPECT_EQ(Visible(), (std::vector<int>{40, 41, 42})) << "41 in the middle of a three-cell window";

  list->ScrollTo(40, 0.5f, 0.5f);  // cell 40 centred
  EXPECT_FLOAT_EQ(list->scrollPosition(), 3600.0f + 45.0f - 135.0f);
  // Position 3510 shows 3510 to 3780, which is exactly cells 39 to 41.
  EXPECT_EQ(Visible(), (std::vector<int>{39, 40, 41}));

  // Cell 99 starts at 8910, beyond the last allowed position of 8730.
  list->ScrollTo(99);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 8730.0f) << "clamped to the end";
  list->ScrollTo(-5);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 0.0f);
}

TEST_F(ListViewReel, SpacingPaddingAndVariableHeights) {
  source->count = 5;
  source->heights = {50, 100, 150, 100, 50};
  list->spacing = 10.0f;
  list->paddingTop = 20.0f;
  list->paddingBottom = 30.0f;
  list->ReloadData();
  EXPECT_FLOAT_EQ(list->CellTop(0), 20.0f);
  EXPECT_FLOAT_EQ(list->CellTop(2), 20.0f + 50 + 10 + 100 + 10);
  // Padding at both ends, 450 of cells and four gaps of 10 add up to 540. There is no gap after
  // the last cell.
  EXPECT_FLOAT_EQ(list->contentHeight(), 20.0f + 450 + 40 + 30);
  EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2}));

  EXPECT_FLOAT_EQ(list->ScrollPositionFor(2), 190.0f);
  EXPECT_FLOAT_EQ(list->ScrollPositionFor(2, 0, 0, true), 185.0f) << "half the spacing above the cell";
  // 345 would pass the last position the 540-unit content allows under a 270 viewport.
  EXPECT_FLOAT_EQ(list->ScrollPositionFor(2, 0, 1, true), 270.0f);
  list->ScrollTo(2);
  // The window is 190 to 460. Cell 3 covers 350 to 450, and cell 4 begins at 460.
  EXPECT_EQ(Visible(), (std::vector<int>{2, 3})) << "cell 4 starts exactly at the bottom edge";
}

TEST_F(ListViewReel, ReloadWithFewerCellsClampsAndReturnsViews) {
  list->ReloadData();
  list->ScrollTo(60);
  source->count = 2;
  list->ReloadData();
  // Two cells are only 180 high, less than the window, so 0 is the only position left.
  EXPECT_FLOAT_EQ(list->scrollPosition(), 0.0f);
  EXPECT_EQ(Visible(), (std::vector<int>{0, 1}));
  EXPECT_EQ(ViewsActive(), 2);
  source->count = 0;
  list->ReloadData();
  EXPECT_TRUE(list->activeCells().empty());
  EXPECT_EQ(ViewsActive(), 0);
}

TEST_F(ListViewReel, ADestroyedSourceIsNotCalled) {
  list->ReloadData();
  scene().DestroyImmediate(source->gameObject());
  // The list notices that its source is gone and reports none, so the reload and the scroll below
  // show no cells instead of calling it.
  EXPECT_EQ(list->dataSource(), nullptr);
  list->ReloadData();
  EXPECT_TRUE(list->activeCells().empty());
  list->SetScrollPosition(100.0f);
  EXPECT_EQ(ViewsActive(), 0);
}

TEST_F(ListViewReel, TweenedScrollReachesItsEnd) {
  list->ReloadData();
  list->ScrollTo(3);
  int done = 0;
  list->ScrollTo(40, 0.0f, 0.0f, true, engine::Ease::OutQuad, 2.0f, [&] { ++done; });
  EXPECT_TRUE(list->isScrolling());
  backend.StepSeconds(1.0f);
  const float mid = list->scrollPosition();
  // The scroll starts at 270. Out-quad at half time is 0.75, so the position is near 2767, well
  // above the halfway mark of 1935.
  EXPECT_GT(mid, 270.0f + (3600.0f - 270.0f) * 0.5f) << "out-quad is past halfway at half time";
  EXPECT_LT(mid, 3600.0f);
  EXPECT_EQ(done, 0);
  EXPECT_LE(ViewsActive(), 4);
  // Called only for the checks inside it, that each view is bound and placed correctly in
  // mid-scroll.
  Visible();
  // Slightly more than the second that remains, so the scroll is certain to be over.
  backend.StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 3600.0f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(list->isScrolling());
  EXPECT_EQ(Visible(), (std::vector<int>{40, 41, 42}));
  backend.StepSeconds(0.5f);
  EXPECT_EQ(done, 1);
}

TEST_F(ListViewReel, AJumpOrStopReplacesARunningScroll) {
  list->ReloadData();
  int done = 0;
  list->ScrollTo(40, 0, 0, true, engine::Ease::OutQuad, 2.0f, [&] { ++done; });
  backend.StepSeconds(0.5f);
  list->ScrollTo(10);
  // Longer than the 1.5 s the first scroll had left, so if it were still running it would move the
  // list and call back.
  backend.StepSeconds(2.0f);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 900.0f);
  EXPECT_EQ(done, 0);

  list->ScrollTo(40, 0, 0, true, engine::Ease::Linear, 2.0f, [&] { ++done; });
  backend.StepSeconds(0.5f);
  list->StopScrolling();
  const float stopped = list->scrollPosition();
  backend.StepSeconds(2.0f);
  // Stopping leaves the list where it was, neither jumping to the target nor running the callback.
  EXPECT_FLOAT_EQ(list->scrollPosition(), stopped);
  EXPECT_EQ(done, 0);

  // Destroying the list mid-scroll ends the tween quietly.
  list->ScrollTo(60, 0, 0, true, engine::Ease::Linear, 2.0f, [&] { ++done; });
  scene().Destroy(list->gameObject());
  // Outlasts the 2 s scroll, so its callback would have run by now if the tween had survived the
  // list.
  backend.StepSeconds(3.0f);
  EXPECT_EQ(done, 0);
}

}  // namespace
