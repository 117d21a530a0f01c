/*
 * Chooses the result of a spin first and then rolls the reel to it, so the animation decides
 * nothing. SetData(bool) writes the result into the reel's data, reloads the list and starts a
 * routine that waits before StartScroll. The list calls back for the count, height and view of its
 * cells, so the data must be staged before the reload. OnDisable cancels the wait.
 */
#include "arena/slot_machine.hpp"

#include <span>

#include "arena/slot_cell_view.hpp"
#include "data/config/game_config.hpp"
#include "data/game.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/utils/math_helper.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tarsk {

void SlotMachine::SetActive(bool active) { gameObject()->SetActive(active); }

// Lets callers ask for a neighbour by adding or subtracting one: 0 becomes 3 and 4 becomes 1.
int SlotMachine::WrapMultiply(int multiply) {
  if (multiply < 1) return 3;
  if (multiply >= 4) return 1;
  return multiply;
}

void SlotMachine::InitData() {
  m_ListData.assign(kReelLength, SlotData{});
  for (int i = 0; i < kReelLength; ++i) SetData(i, i % 3 + 1);
}

void SlotMachine::SetData(int index, int multiply) {
  if (index < 0 || index >= static_cast<int>(m_ListData.size())) return;
  const int m = WrapMultiply(multiply);
  m_ListData[static_cast<size_t>(index)] = SlotData{m, m_MultiplySprite[static_cast<size_t>(m - 1)]};
}

void SlotMachine::SetData(bool isWin) {
  if (!gameObject()->activeInHierarchy()) return;
  InitData();
  const GameConfig* config = BaseController::Config();
  const std::vector<int> none;
  const std::vector<int>& ratio =
      config ? (isWin ? config->slotMachineData.winRatio : config->slotMachineData.loseRatio) : none;
  const int m =
      MathHelper::GetRandomIndexByRatioList(std::span<const int>(ratio), static_cast<int>(ratio.size())) + 1;
  // The outcome in the middle of the window, the two other multipliers around it.
  const int a = engine::Random::Range(0, 2);
  // For m = 3 and a = 1, cell 40 is given 4, which wraps to 1, and cell 42 is given 2, so the
  // window reads 1, 3, 2. With any other a the neighbours swap.
  SetData(kOutcomeIndex, m);
  SetData(kOutcomeIndex - 1, a == 1 ? m + 1 : m - 1);
  SetData(kOutcomeIndex + 1, a == 1 ? m - 1 : m + 1);
  const int jumpTo = engine::Random::Range(3, 5);
  if (engine::ListView* list = m_Scroller.Get()) {
    // An earlier roll is stopped before the data under it is replaced.
    list->StopScrolling();
    list->SetDataSource(this);
    list->ReloadData();
    list->ScrollTo(jumpTo);
  }
  // A wait left from an earlier call must go, or both routines would multiply the gold.
  if (m_Routine) engine::StopRoutine(m_Routine);
  m_Spinning = true;
  m_Routine = engine::StartRoutine(this, WaitStartScroll(kStopIndex, m));
}

engine::Routine SlotMachine::WaitStartScroll(int indexJumpTo, int multiply) {
  co_await engine::WaitSeconds{m_WaitTime};
  StartScroll(indexJumpTo, multiply);
}

void SlotMachine::StartScroll(int indexJumpTo, int multiply) {
  m_Spinning = true;
  m_LastMultiply = multiply;
  // The gold changes as the roll starts, not when it ends: 120 with a multiplier of 3 is already
  // 360 while the reel moves.
  if (Tarsk::Game* game = BaseController::Game()) game->goldCollect *= multiply;
  // The callback holds a reference, not a bare pointer, because the machine may be gone when the
  // roll ends; the event is raised either way.
  engine::Ref<SlotMachine> self(this);
  auto done = [self] {
    if (self) self->m_Spinning = false;
    EventController::RaiseEvent(EventList::GamePlay::SLOT_MACHINE_DONE);
  };
  engine::ListView* list = m_Scroller.Get();
  if (!list) {
    done();  // no reel to roll: the buttons must still come back
    return;
  }
  list->ScrollTo(indexJumpTo, 0.0f, 0.0f, true, engine::Ease::OutQuad, kScrollSeconds, done);
}

int SlotMachine::GetNumberOfCells(engine::ListView&) { return static_cast<int>(m_ListData.size()); }

float SlotMachine::GetCellViewSize(engine::ListView&, int) { return kCellHeight; }

engine::GameObject* SlotMachine::GetCellView(engine::ListView& list, int dataIndex, int) {
  const engine::GameObject* cellTemplate = m_CellViewTemplate.Get();
  if (!cellTemplate || dataIndex < 0 || dataIndex >= static_cast<int>(m_ListData.size())) return nullptr;
  engine::GameObject* view = list.GetCellView(*cellTemplate);
  if (!view) return nullptr;
  if (auto* cell = view->GetComponent<SlotCellView>())
    cell->SetData(m_ListData[static_cast<size_t>(dataIndex)]);
  // Pooled views keep no depth from an earlier use.
  engine::Vector3 local = view->transform()->localPosition();
  local.z = 0.0f;
  view->transform()->set_localPosition(local);
  return view;
}

// Cancels the pending wait and clears the spinning flag, but keeps the last multiplier and raises
// no event.
void SlotMachine::OnDisable() {
  if (m_Routine) engine::StopRoutine(m_Routine);
  m_Routine = {};
  m_Spinning = false;
}

}  // namespace Tarsk
