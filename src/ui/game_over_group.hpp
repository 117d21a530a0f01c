#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/config/game_over_text.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "ui/game_over_header.hpp"
#include "ui/i_slot_machine.hpp"

namespace Tarsk {

// The game-over screen: won or lost, a line chosen by how clearly, the level's gold and the
// buttons that collect it ("NEXT", "RETRY", or the tripling offer with "NO, THANKS").
class GameOverGroup : public engine::Behaviour {
  ENGINE_COMPONENT(GameOverGroup)

 public:
  std::map<float, std::vector<std::string>> m_DictTextWin;
  std::map<float, std::vector<std::string>> m_DictTextLose;
  std::vector<float> m_ListPercentWin;
  std::vector<float> m_ListPercentLose;

  engine::Ref<engine::GameObject> winUI;
  engine::Ref<engine::GameObject> loseUI;
  std::vector<engine::Ref<engine::Image>> imgButtons;
  engine::Ref<engine::Text> txtButtonNext;
  engine::Ref<engine::Text> txtButtontRetry;
  engine::Ref<engine::Button> btnNext;
  engine::Ref<engine::Button> btnRetry;
  engine::Ref<engine::Button> btnX3Reward;
  engine::Color textColorInBtn{1.0f};
  engine::Color textColorNoThanks{0.85f, 0.85f, 0.85f, 1.0f};
  engine::Ref<engine::GameObject> gameOverBlur;
  engine::Ref<GameOverHeader> gameOverHeaderWin;
  engine::Ref<GameOverHeader> gameOverHeaderLose;
  engine::Ref<engine::GameObject> buttonSet;
  // The slot machine's view, an `ISlotMachine`; optional.
  engine::Ref<engine::Behaviour> slotMachine;
  engine::Ref<engine::GameObject> winPanel;
  engine::Ref<engine::GameObject> losePanel;

  void OnInit(const std::vector<GameOverText>& texts);
  // One of the texts of the first threshold range the percentage (0..1) falls in; empty
  // when it lies below every threshold.
  std::string GetTextByPercentage(bool isWin, float percentage) const;
  void SetTextGameOver(bool isWin, float percentage);
  void ShowGameOverGroup(bool isWin, bool isShowBlurBG);
  // Shows the slot machine and spins it when the level earned gold and the machine is on.
  void SetActiveSlotMachine(bool isWin);
  // The machine is up and the collect buttons wait for its "GamePlay.SLOT_MACHINE_DONE".
  bool IsSlotMachineShown() const;
  void SetupUIGameOver(bool isHaveRewardx3);
  void Hide();
  // Up, with its header in place and a button to leave by: what a player sees as the screen.
  bool IsSettled() const;
  void SetActiveButtonSet(bool active);

  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Tarsk
