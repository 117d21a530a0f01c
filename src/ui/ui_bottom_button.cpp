#include "ui/ui_bottom_button.hpp"

#include "data/game.hpp"
#include "framework/base_controller.hpp"

namespace Tarsk {

void UIBottomButton::ShowUpgrade(bool isShowUpgrade, bool isShowDoubleShot, bool isShowSideCannon, bool isShowHealSkill) {
  const Tarsk::Game* game = BaseController::Game();
  const bool chooseOne = game && game->isUpgradeChooseOne;
  auto set = [](const engine::Ref<UpgradeButton>& b, bool on) {
    if (UpgradeButton* button = b.Get()) button->SetActive(on);
  };
  set(upgradeAttack, isShowUpgrade && !chooseOne && !isShowSideCannon);
  set(upgradeHP, isShowUpgrade && !chooseOne);
  set(upgradeRandom, isShowUpgrade && chooseOne);
  set(upgradeRandomWithAds, isShowUpgrade && chooseOne);
  set(doubleShot, isShowDoubleShot);
  set(upgradeSideCannon, isShowUpgrade && !chooseOne && isShowSideCannon);
  set(healSkill, isShowHealSkill);
}

}  // namespace Tarsk
