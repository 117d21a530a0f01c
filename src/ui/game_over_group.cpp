/*
 * Runs the game-over screen for a win or a loss. OnInit sorts the texts into tables by result and
 * threshold, and must run before SetTextGameOver, which otherwise finds no text. ShowGameOverGroup
 * clears the screen, turns on the side that applies and holds back the buttons while a slot
 * machine is up; SetupUIGameOver restyles them for the tripling offer. IsSettled reports when the
 * screen is up with a button visible and its header in place.
 */
#include "ui/game_over_group.hpp"

#include <algorithm>

#include "data/game.hpp"
#include "framework/base_controller.hpp"
#include "framework/utils/random_utils.hpp"
#include "platform/core/game_object.hpp"

namespace Tarsk {

namespace {
// An unset reference is skipped, so a design that lacks an object needs no check at the call.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
template <class T>
void ShowComponent(const engine::Ref<T>& c, bool on) {
  if (T* t = c.Get()) t->gameObject()->SetActive(on);
}
}  // namespace

void GameOverGroup::OnInit(const std::vector<GameOverText>& texts) {
  m_DictTextWin.clear();
  m_DictTextLose.clear();
  m_ListPercentWin.clear();
  m_ListPercentLose.clear();
  for (const GameOverText& t : texts) {
    auto& dict = t.isWin ? m_DictTextWin : m_DictTextLose;
    auto& list = t.isWin ? m_ListPercentWin : m_ListPercentLose;
    // Tested before the next line creates the key, so a threshold is listed once: conditions 0, 50
    // and 50 give the list 0, 50 with two texts under 50.
    if (dict.find(t.condition) == dict.end()) list.push_back(t.condition);
    dict[t.condition].push_back(t.content);
  }
  // The lookup compares each threshold with its neighbour, so the lists must be ascending.
  std::sort(m_ListPercentWin.begin(), m_ListPercentWin.end());
  std::sort(m_ListPercentLose.begin(), m_ListPercentLose.end());
}

// Each condition is the lower bound of a band that reaches up to the next one. With 0, 50 and 80,
// a percentage of 0.65 becomes 65 and takes a random text of 50, while 0.9 takes one of 80, the
// last band being open upwards. Below the first threshold the text is empty.
std::string GameOverGroup::GetTextByPercentage(bool isWin, float percentage) const {
  const auto& list = isWin ? m_ListPercentWin : m_ListPercentLose;
  const auto& dict = isWin ? m_DictTextWin : m_DictTextLose;
  const float p = percentage * 100.0f;
  for (size_t k = 0; k < list.size(); ++k) {
    const bool last = k + 1 == list.size();
    if (p >= list[k] && (last || p < list[k + 1])) {
      auto it = dict.find(list[k]);
      if (it == dict.end() || it->second.empty()) return {};
      return RandomUtils::Sample(it->second);
    }
  }
  return {};
}

void GameOverGroup::SetTextGameOver(bool isWin, float percentage) {
  const GameOverHeader* header = (isWin ? gameOverHeaderWin : gameOverHeaderLose).Get();
  if (header && header->textWinLost) header->textWinLost->text = GetTextByPercentage(isWin, percentage);
}

void GameOverGroup::ShowGameOverGroup(bool isWin, bool isShowBlurBG) {
  // Clears what an earlier result left on. It also switches off this group's own object, hence the
  // next line.
  Hide();
  gameObject()->SetActive(true);
  Show(gameOverBlur, isShowBlurBG);
  Show(isWin ? winUI : loseUI, true);
  if (GameOverHeader* header = (isWin ? gameOverHeaderWin : gameOverHeaderLose).Get()) header->ShowTween();
  ShowComponent(isWin ? btnNext : btnRetry, true);
  // Must come before the button decision, which reads the state this call leaves the machine in.
  SetActiveSlotMachine(isWin);
  // The buttons wait only for a machine that is really up and spinning: the older design has
  // none to show, and hiding its buttons there would leave the player with no way on.
  SetActiveButtonSet(!IsSlotMachineShown());
}

void GameOverGroup::SetActiveSlotMachine(bool isWin) {
  const Tarsk::Game* game = BaseController::Game();
  const bool earned = game && game->isHaveSlotMachine && game->goldCollect > 0;
  if (auto* machine = dynamic_cast<ISlotMachine*>(slotMachine.Get())) {
    // A true earned implies a game, so the pointer is good here. The machine also needs the newer
    // design, while the two panels depend on earned alone.
    machine->SetActive(earned && game->isUseNewGameOverUI);
    machine->SetData(isWin);
  }
  Show(winPanel, earned);
  Show(losePanel, earned);
}

// A behaviour that is not an ISlotMachine counts as not shown, so the buttons appear.
bool GameOverGroup::IsSlotMachineShown() const {
  const engine::Behaviour* machine = slotMachine.Get();
  return machine && dynamic_cast<const ISlotMachine*>(machine) && machine->gameObject()->activeSelf();
}

// With the offer, the button images go off and both labels become a smaller "NO, THANKS" beside
// the tripling button; without it, the images and the NEXT and RETRY labels come back.
void GameOverGroup::SetupUIGameOver(bool isHaveRewardx3) {
  for (auto& img : imgButtons)
    if (engine::Image* i = img.Get()) i->set_enabled(!isHaveRewardx3);
  for (engine::Text* label : {txtButtonNext.Get(), txtButtontRetry.Get()}) {
    if (!label) continue;
    label->text = isHaveRewardx3 ? "NO, THANKS" : (label == txtButtonNext.Get() ? "NEXT" : "RETRY");
    label->color = isHaveRewardx3 ? textColorNoThanks : textColorInBtn;
    label->fontSize = isHaveRewardx3 ? 70.0f : 100.0f;
  }
  ShowComponent(btnX3Reward, isHaveRewardx3);
}

// Leaves the button set, the slot machine and the tripling button as they are: ShowGameOverGroup
// and SetupUIGameOver set those.
void GameOverGroup::Hide() {
  gameObject()->SetActive(false);
  Show(gameOverBlur, false);
  Show(winUI, false);
  Show(loseUI, false);
  ShowComponent(btnNext, false);
  ShowComponent(btnRetry, false);
}

void GameOverGroup::SetActiveButtonSet(bool active) { Show(buttonSet, active); }

// Points the copy's references at its own objects. A new reference field needs a line here too, or
// the copy would keep the original's.
void GameOverGroup::OnCloned(const engine::CloneMap& map) {
  winUI = map.Remap(winUI);
  loseUI = map.Remap(loseUI);
  for (auto& i : imgButtons) i = map.Remap(i);
  txtButtonNext = map.Remap(txtButtonNext);
  txtButtontRetry = map.Remap(txtButtontRetry);
  btnNext = map.Remap(btnNext);
  btnRetry = map.Remap(btnRetry);
  btnX3Reward = map.Remap(btnX3Reward);
  gameOverBlur = map.Remap(gameOverBlur);
  gameOverHeaderWin = map.Remap(gameOverHeaderWin);
  gameOverHeaderLose = map.Remap(gameOverHeaderLose);
  buttonSet = map.Remap(buttonSet);
  slotMachine = map.Remap(slotMachine);
  winPanel = map.Remap(winPanel);
  losePanel = map.Remap(losePanel);
}

bool GameOverGroup::IsSettled() const {
  if (!gameObject()->activeInHierarchy()) return false;
  // Looks at the whole hierarchy, so a button under a hidden parent does not count as shown.
  auto shown = [](const engine::Button* b) { return b && b->gameObject()->activeInHierarchy(); };
  if (!shown(btnNext.Get()) && !shown(btnRetry.Get())) return false;
  // A hidden header is passed over; only a visible one has to be in place.
  for (const GameOverHeader* header : {gameOverHeaderWin.Get(), gameOverHeaderLose.Get()})
    if (header && header->gameObject()->activeInHierarchy() && !header->IsInPlace()) return false;
  return true;
}

}  // namespace Tarsk
