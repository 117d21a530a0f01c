/*
 * Tests the slot machine that multiplies the collected gold by one, two or three. SetData(isWin)
 * draws a multiplier by weight, writes it into the outcome cell and starts a spin. After a wait of
 * 0.3 s the gold is multiplied, and then the reel rolls for two seconds and raises the done event.
 * The tests look at the cell data directly after the draw, or step the backend's time and watch
 * the gold, the reel and the recorder.
 */
#include "arena/slot_machine.hpp"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "arena/slot_cell_view.hpp"
#include "arena_fixture.hpp"
#include "framework/event_list.hpp"
#include "platform/ui/rect_transform.hpp"

using GP = Tarsk::EventList::GamePlay;

namespace {

class SlotMachineTest : public arena_test::ArenaFixture {
 protected:
  SlotMachineTest() {
    auto& scene = backend.scene();
    scene.BeginBuild();
    auto* go = scene.CreateGameObject("SlotMachine");
    go->AddComponent<engine::RectTransform>()->sizeDelta = {300.0f, 300.0f};
    machine = go->AddComponent<Tarsk::SlotMachine>();
    auto* reel = scene.CreateGameObject("Reel", go->transform());
    // The cells are 90 high, so 270 holds three of them. MiddleOfWindow and the content height of
    // 9000 rest on the same 90.
    reel->AddComponent<engine::RectTransform>()->sizeDelta = {280.0f, 270.0f};  // three cells
    list = reel->AddComponent<engine::ListView>();
    auto* cell = scene.CreateGameObject("Cell", go->transform());
    cell->AddComponent<engine::RectTransform>();
    auto* view = cell->AddComponent<Tarsk::SlotCellView>();
    auto* image = scene.CreateGameObject("Image", cell->transform());
    image->AddComponent<engine::RectTransform>();
    view->image = image->AddComponent<engine::Image>();
    // The template itself stays hidden; the reel shows views made from it.
    cell->SetActive(false);
    machine->m_Scroller = list;
    machine->m_CellViewTemplate = cell;
    scene.EndBuild();
    backend.StepFrame();
  }

  // Index 0 is the weight of x1, index 1 of x2 and index 2 of x3. Weights are relative and need
  // not add up to 100.
  void Weights(std::vector<int> win, std::vector<int> lose) {
    config->slotMachineData.winRatio = std::move(win);
    config->slotMachineData.loseRatio = std::move(lose);
  }

  // The multiplier of the cell in the middle of the window once the reel stands.
  int MiddleOfWindow() {
    for (const auto& c : list->activeCells()) {
      const auto* view = c.view ? c.view->GetComponent<Tarsk::SlotCellView>() : nullptr;
      auto* rect = c.view ? c.view->GetComponent<engine::RectTransform>() : nullptr;
      // Cells hang from the top edge: the middle one's top is one cell below it.
      if (view && rect && std::abs(rect->anchoredPosition.y + 90.0f) < 0.5f) return view->shownMultiply();
    }
    // Zero is no valid multiplier, so it tells the caller that no cell stands in the middle.
    return 0;
  }

  Tarsk::SlotMachine* machine = nullptr;
  engine::ListView* list = nullptr;
};

TEST_F(SlotMachineTest, TheReelRepeatsOneTwoThreeAndWrapsSetMultipliersIntoThatRange) {
  machine->InitData();
  ASSERT_EQ(machine->m_ListData.size(), 100u);
  for (int i : {0, 1, 2, 3, 40, 98, 99}) {
    EXPECT_EQ(machine->m_ListData[static_cast<size_t>(i)].multiply, i % 3 + 1) << "cell " << i;
    EXPECT_EQ(machine->m_ListData[static_cast<size_t>(i)].sprite,
              machine->m_MultiplySprite[static_cast<size_t>(i % 3)]);
  }
  struct Case {
    int given, shown;
  };
  // This is not a modulo: anything below 1 becomes 3 and anything above 3 becomes 1. So 9 gives 1,
  // where counting round in threes would give 3.
  for (const Case& c :
       {Case{-5, 3}, Case{0, 3}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 1}, Case{9, 1}}) {
    // This overload writes a single cell, here cell 7, and takes the picture along with the
    // multiplier. The overload with a bool draws an outcome and starts a spin.
    machine->SetData(7, c.given);
    EXPECT_EQ(machine->m_ListData[7].multiply, c.shown) << "given " << c.given;
    EXPECT_EQ(machine->m_ListData[7].sprite, machine->m_MultiplySprite[static_cast<size_t>(c.shown - 1)]);
  }
}

TEST_F(SlotMachineTest, OutcomesFollowTheWeightsAfterAWinAndAfterALoss) {
  Weights({55, 35, 10}, {75, 20, 5});
  struct Case {
    bool isWin;
    std::array<double, 3> expected;
  };
  // The widest spread belongs to the 0.55 share: sqrt(0.55 x 0.45 / 20000) is about 0.0035, and
  // four times that about 0.014.
  constexpr int kSpins = 20000;
  for (const Case& c : {Case{true, {0.55, 0.35, 0.10}}, Case{false, {0.75, 0.20, 0.05}}}) {
    std::array<int, 3> seen{};
    for (int i = 0; i < kSpins; ++i) {
      machine->SetData(c.isWin);
      const int m = machine->m_ListData[Tarsk::SlotMachine::kOutcomeIndex].multiply;
      // These are assertions because m - 1 is used as an index into `seen` right after.
      ASSERT_GE(m, 1);
      ASSERT_LE(m, 3);
      ++seen[static_cast<size_t>(m - 1)];
    }
    // Four standard deviations of a share over 20000 spins is below 0.015.
    for (size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(static_cast<double>(seen[k]) / kSpins, c.expected[k], 0.015)
          << (c.isWin ? "after a win, x" : "after a loss, x") << k + 1;
  }
}

TEST_F(SlotMachineTest, TheStopAlwaysShowsTheTwoOtherMultipliersAroundTheOutcome) {
  Weights({1, 1, 1}, {1, 1, 1});
  std::set<std::array<int, 3>> windows;
  for (int i = 0; i < 300; ++i) {
    machine->SetData(i % 2 == 0);
    const auto& d = machine->m_ListData;
    // The outcome is cell 41, with 40 and 42 above and below it. Whatever is drawn, the neighbours
    // must be rewritten so that the three differ.
    const std::array<int, 3> window{d[40].multiply, d[41].multiply, d[42].multiply};
    EXPECT_EQ(std::set<int>(window.begin(), window.end()), (std::set<int>{1, 2, 3}));
    windows.insert(window);
  }
  // Three outcomes, each with its neighbours in either order.
  EXPECT_EQ(windows.size(), 6u);
}

TEST_F(SlotMachineTest, AllWeightsZeroDrawsTheMultiplierUniformly) {
  // With a weight sum of zero there are no shares to draw by, so each multiplier gets one third.
  // Over 9000 spins a standard deviation is about 0.005, which makes the tolerance of 0.02 four of
  // them.
  Weights({0, 0, 0}, {0, 0, 0});
  std::array<int, 3> seen{};
  constexpr int kSpins = 9000;
  for (int i = 0; i < kSpins; ++i) {
    machine->SetData(false);
    ++seen[static_cast<size_t>(machine->m_ListData[41].multiply - 1)];
  }
  for (int n : seen) EXPECT_NEAR(static_cast<double>(n) / kSpins, 1.0 / 3.0, 0.02);
}

TEST_F(SlotMachineTest, TheGoldIsTripledOnceAfterTheWaitAndTheReelStopsOnXThreeWithTheDoneEvent) {
  // Just x3 has a weight, so the outcome is certain and 40 gold must become 120.
  Weights({0, 0, 1}, {0, 0, 1});
  game->goldCollect = 40;
  machine->SetData(true);
  EXPECT_EQ(list->dataSource(), machine);
  EXPECT_TRUE(machine->isSpinning());
  // The position is read before any time passes, so it is the jump at the start of the spin and
  // not part of the roll.
  const float jump = list->scrollPosition();
  EXPECT_TRUE(jump == list->ScrollPositionFor(3) || jump == list->ScrollPositionFor(4))
      << "jumped near the top: " << jump;
  // The steps add up to 0.25, 0.35, 2.15 and 2.45 s. They lie on either side of the two moments
  // that matter, 0.3 s for the gold and 2.3 s for the end of the roll.
  backend.StepSeconds(0.25f);
  EXPECT_EQ(game->goldCollect, 40) << "nothing before 0.3 s";
  backend.StepSeconds(0.1f);
  EXPECT_EQ(game->goldCollect, 120) << "multiplied before the reel stops";
  EXPECT_EQ(recorder->Count(GP::SLOT_MACHINE_DONE), 0);
  backend.StepSeconds(1.8f);
  EXPECT_EQ(recorder->Count(GP::SLOT_MACHINE_DONE), 0) << "the roll takes two seconds";
  backend.StepSeconds(0.3f);
  EXPECT_EQ(recorder->Count(GP::SLOT_MACHINE_DONE), 1);
  EXPECT_FALSE(machine->isSpinning());
  EXPECT_EQ(game->goldCollect, 120) << "once";
  EXPECT_EQ(MiddleOfWindow(), 3);
  // With cell 40 at the top of the window, the outcome cell 41 stands in the middle.
  EXPECT_FLOAT_EQ(list->scrollPosition(), list->ScrollPositionFor(40, 0.0f, 0.0f, true));
  backend.StepSeconds(3.0f);
  EXPECT_EQ(recorder->Count(GP::SLOT_MACHINE_DONE), 1);
}

TEST_F(SlotMachineTest, AHiddenMachineDoesNotSpinAndOneHiddenDuringTheWaitLeavesTheGoldAlone) {
  Weights({1, 0, 0}, {0, 1, 0});
  game->goldCollect = 50;
  machine->SetActive(false);
  machine->SetData(false);
  EXPECT_FALSE(machine->isSpinning());
  backend.StepSeconds(3.0f);
  EXPECT_EQ(game->goldCollect, 50);
  EXPECT_EQ(recorder->Count(GP::SLOT_MACHINE_DONE), 0);

  machine->SetActive(true);
  machine->SetData(false);
  backend.StepSeconds(0.1f);
  // Hiding at 0.1 s falls inside the wait, so neither the gold nor the event may follow.
  machine->SetActive(false);
  backend.StepSeconds(3.0f);
  EXPECT_EQ(game->goldCollect, 50);
  EXPECT_EQ(recorder->Count(GP::SLOT_MACHINE_DONE), 0);

  // Shown again, the next spin runs whole: x2 after a loss.
  machine->SetActive(true);
  // The loss weights allow just x2, so 50 becomes 100. Had the cancelled spin also paid out, the
  // gold would be 200.
  machine->SetData(false);
  backend.StepSeconds(2.5f);
  EXPECT_EQ(game->goldCollect, 100);
  EXPECT_EQ(recorder->Count(GP::SLOT_MACHINE_DONE), 1);
}

TEST_F(SlotMachineTest, WithoutAReelTheDoneEventStillComes) {
  Weights({0, 1, 0}, {0, 1, 0});
  // With an empty reel reference there is nothing to roll, so the event follows the wait directly
  // and half a second is enough.
  machine->m_Scroller = {};
  game->goldCollect = 7;
  machine->SetData(true);
  backend.StepSeconds(0.5f);
  EXPECT_EQ(game->goldCollect, 14);
  EXPECT_EQ(recorder->Count(GP::SLOT_MACHINE_DONE), 1);
}

TEST_F(SlotMachineTest, CellViewsShowTheirCellsPictureAtItsOwnSizeAndSitFlat) {
  machine->SetData(true);
  // Without this assertion an empty reel would let the loop below pass without checking anything.
  ASSERT_FALSE(list->activeCells().empty());
  for (const auto& c : list->activeCells()) {
    const auto* view = c.view->GetComponent<Tarsk::SlotCellView>();
    ASSERT_NE(view, nullptr);
    const Tarsk::SlotData& data = machine->m_ListData[static_cast<size_t>(c.dataIndex)];
    EXPECT_EQ(view->image->sprite, data.sprite);
    EXPECT_EQ(view->shownMultiply(), data.multiply);
    const auto* rect = view->image->gameObject()->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->sizeDelta,
              engine::Vector2(Tarsk::SlotCellView::kNativeWidth, Tarsk::SlotCellView::kNativeHeight));
    EXPECT_EQ(c.view->transform()->localPosition().z, 0.0f);
  }
  EXPECT_EQ(list->numberOfCells(), 100);
  // 100 cells of 90 each.
  EXPECT_FLOAT_EQ(list->contentHeight(), 9000.0f);
}

}  // namespace
