/*
 * Looks up the game's current UI through BaseController and hands the wanted button to Press,
 * which turns it down when it is null, inactive or without a rect, and otherwise taps the centre
 * of its screen rect. A true result means that a tap was sent, not that the game has reacted; the
 * caller still has to step frames.
 */
#include "harness/screen_controls.hpp"

#include "framework/base_controller.hpp"
#include "harness/game_harness.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "ui/game_over_group.hpp"
#include "ui/ui_group.hpp"

namespace harness {

bool ScreenControls::Press(const engine::Button* button) {
  if (!button || !button->gameObject()->activeInHierarchy()) return false;
  const auto* rect = button->gameObject()->GetComponent<engine::RectTransform>();
  if (!rect) return false;
  m_Game.Tap(rect->screenRect().center());
  return true;
}

void ScreenControls::TapToPlay() { m_Game.Tap(m_Game.screenCentre()); }

void ScreenControls::PressToAim(glm::vec2 screen) {
  m_Game.Press(screen);
  m_Game.StepFrame();  // the press reaches the screen on the next frame
}

// The || stops at the first button that takes the press, so at most one tap is sent: btnRetry is
// tried only after btnNext was refused.
bool ScreenControls::CollectGold() {
  const Tarsk::UIGroup* ui = Tarsk::BaseController::UI();
  const Tarsk::GameOverGroup* group = ui ? ui->GetGameOverGroup() : nullptr;
  if (!group) return false;
  return Press(group->btnNext.Get()) || Press(group->btnRetry.Get());
}

bool ScreenControls::OpenSettings() {
  const Tarsk::UIGroup* ui = Tarsk::BaseController::UI();
  return ui && Press(ui->btnSetting.Get());
}

bool ScreenControls::TakeTripleReward() {
  const Tarsk::UIGroup* ui = Tarsk::BaseController::UI();
  const Tarsk::GameOverGroup* group = ui ? ui->GetGameOverGroup() : nullptr;
  return group && Press(group->btnX3Reward.Get());
}

}  // namespace harness
