#pragma once

#include <array>
#include <string>
#include <vector>

#include "arena/slot_data.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/routine/routine.hpp"
#include "platform/routine/routine_scheduler.hpp"
#include "platform/ui/list_view.hpp"
#include "platform/ui/list_view_data_source.hpp"
#include "ui/i_slot_machine.hpp"

namespace Tarsk {

// The one-reel slot machine of the newer game-over screen. A spin rebuilds the 100-cell reel,
// draws the multiplier with the odds after a win or a loss, stages the stop so the three
// cells in the window show all three multipliers with the outcome in the middle, jumps the
// reel near its top and, 0.3 s later, multiplies the level's gold once and rolls the reel down
// to the stop. When the reel stands it raises "GamePlay.SLOT_MACHINE_DONE", on which the
// screen shows the new gold and its collect buttons. Hiding the machine stops a spin; a spin
// stopped during its wait leaves the gold alone and raises nothing.
class SlotMachine : public engine::Behaviour, public ISlotMachine, public engine::IListViewDataSource {
  ENGINE_COMPONENT(SlotMachine)

 public:
  static constexpr int kReelLength = 100;
  static constexpr float kCellHeight = 90.0f;
  // The cell the reel stops on (at the window's top); the outcome sits just below it.
  static constexpr int kStopIndex = 40;
  static constexpr int kOutcomeIndex = 41;
  static constexpr float kScrollSeconds = 2.0f;

  engine::Ref<engine::ListView> m_Scroller;
  engine::Ref<engine::GameObject> m_CellViewTemplate;
  // The pictures of x1, x2 and x3.
  std::array<std::string, 3> m_MultiplySprite{"slot_x1", "slot_x2", "slot_x3"};
  std::vector<SlotData> m_ListData;
  float m_WaitTime = 0.3f;

  SlotMachine() = default;
  SlotMachine(const SlotMachine& o)
      : engine::Behaviour(o),
        m_Scroller(o.m_Scroller),
        m_CellViewTemplate(o.m_CellViewTemplate),
        m_MultiplySprite(o.m_MultiplySprite),
        m_ListData(o.m_ListData),
        m_WaitTime(o.m_WaitTime) {}

  // ISlotMachine
  void SetActive(bool active) override;
  void SetData(bool isWin) override;

  void InitData();
  void SetData(int index, int multiply);
  static int WrapMultiply(int multiply);
  engine::Routine WaitStartScroll(int indexJumpTo, int multiply);
  void StartScroll(int indexJumpTo, int multiply);

  // The multiplier of the last spin (0 before any), and whether one is under way.
  int lastMultiply() const { return m_LastMultiply; }
  bool isSpinning() const { return m_Spinning; }

  // IListViewDataSource
  int GetNumberOfCells(engine::ListView& list) override;
  float GetCellViewSize(engine::ListView& list, int dataIndex) override;
  engine::GameObject* GetCellView(engine::ListView& list, int dataIndex, int cellIndex) override;

  void OnDisable() override;
  void OnCloned(const engine::CloneMap& map) override {
    m_Scroller = map.Remap(m_Scroller);
    m_CellViewTemplate = map.Remap(m_CellViewTemplate);
  }

 private:
  engine::RoutineId m_Routine{};
  int m_LastMultiply = 0;
  bool m_Spinning = false;
};

}  // namespace Tarsk
