/*
 * Assembles the machine's objects under the game-over group in a single pass and wires them as it
 * goes. The panels get their cards first, then come the frame with the machine component, the reel
 * it scrolls, the markers of the outcome row and the cell template. The machine refers to the reel
 * and the template, and the group receives the finished machine, still inactive.
 */
#include "scene/slot_machine_screen.hpp"

#include "arena/slot_cell_view.hpp"
#include "arena/slot_machine.hpp"
#include "platform/ui/list_view.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scene/screen_elements.hpp"

namespace skarrow::scene {

using engine::Color;
using engine::GameObject;
using namespace screen_elements;

void SlotMachineScreen::Build(engine::Scene& scene, Tarsk::GameOverGroup& group) {
  // A missing panel is skipped and the machine is built all the same.
  for (GameObject* panel : {group.winPanel.Get(), group.losePanel.Get()})
    if (panel) Picture(panel, "card", Color(0.05f, 0.08f, 0.18f, 0.9f), false);

  const float window = Tarsk::SlotMachine::kCellHeight * 3.0f;
  // The frame is 20 taller and 40 wider than the reel, which leaves a visible border around it.
  GameObject* go =
      Element(scene, "SlotMachine", group.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {320.0f, window + 20.0f});
  auto* machine = go->AddComponent<Tarsk::SlotMachine>();
  Picture(go, "card", Color(0.75f, 0.55f, 0.15f, 1.0f), false);

  GameObject* reel = Element(scene, "Reel", go->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {280.0f, window});
  Picture(reel, "bar", Color(0.96f, 0.94f, 0.88f, 1.0f), false);
  machine->m_Scroller = reel->AddComponent<engine::ListView>();

  // The middle row is the outcome: a line above and below it and a pointer at each side.
  for (float edge : {-1.0f, 1.0f}) {
    // The middle row reaches half a cell height to each side of the centre, so a cell height of
    // 100 would put the lines at -50 and 50, on the row's borders.
    GameObject* line =
        Element(scene, edge < 0 ? "OutcomeBelow" : "OutcomeAbove", go->transform(), {0.5f, 0.5f},
                {0.0f, edge * Tarsk::SlotMachine::kCellHeight * 0.5f}, {300.0f, 6.0f});
    Picture(line, "bar", Color(0.9f, 0.2f, 0.2f, 1.0f), false);
  }
  for (float side : {-1.0f, 1.0f}) {
    // An offset of 175 lies beyond half the frame's width of 320, so the pointers are placed past
    // its sides.
    GameObject* pointer = Element(scene, side < 0 ? "PointerLeft" : "PointerRight", go->transform(),
                                  {0.5f, 0.5f}, {side * 175.0f, 0.0f}, {40.0f, 60.0f});
    Picture(pointer, "circle", Color(0.9f, 0.2f, 0.2f, 1.0f), false);
  }

  // The cell template, kept hidden outside the reel.
  GameObject* cell = Element(scene, "SlotCellTemplate", go->transform(), {0.5f, 1.0f}, {0.0f, 0.0f},
                             {280.0f, Tarsk::SlotMachine::kCellHeight});
  auto* view = cell->AddComponent<Tarsk::SlotCellView>();
  GameObject* plate = Element(scene, "Image", cell->transform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                              {Tarsk::SlotCellView::kNativeWidth, Tarsk::SlotCellView::kNativeHeight});
  view->image = Picture(plate, "slot_x1", kWhite, false);
  // The label is a child of the plate and has its size, so the multiplier is laid over the picture
  // and follows it.
  view->txtMultiply =
      Label(scene, "TxtMultiply", plate->transform(), {0.5f, 0.5f}, {0.0f, 0.0f},
            {Tarsk::SlotCellView::kNativeWidth, Tarsk::SlotCellView::kNativeHeight}, "x1", 64.0f);
  cell->SetActive(false);
  machine->m_CellViewTemplate = cell;

  // Hidden only after the parts are wired; something else has to activate it.
  go->SetActive(false);
  group.slotMachine = machine;
}

}  // namespace skarrow::scene
