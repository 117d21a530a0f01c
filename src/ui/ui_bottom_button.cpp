/*
 * Decides which upgrade cards the bar shows and spreads the visible ones evenly. ShowUpgrade sets
 * each card's state from the caller's flags and the game's choose-one mode, then Arrange positions
 * whatever ended up active.
 */
#include "ui/ui_bottom_button.hpp"

#include <array>

#include "data/game.hpp"
#include "framework/base_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tarsk {

void UIBottomButton::ShowUpgrade(bool isShowUpgrade, bool isShowDoubleShot, bool isShowSideCannon,
                                 bool isShowHealSkill) {
  const Tarsk::Game* game = BaseController::Game();
  // Without a game this is false, so the separate attack, side cannon and HP cards are used.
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
  Arrange();
}

void UIBottomButton::Arrange() {
  if (spacing <= 0.0f) return;
  // This is the left-to-right order of the row; a hidden card takes no slot.
  const std::array cards{&upgradeRandom, &upgradeRandomWithAds, &upgradeAttack, &upgradeSideCannon,
                         &upgradeHP,     &doubleShot,           &healSkill};
  std::array<engine::RectTransform*, cards.size()> shown{};
  size_t count = 0;
  for (const auto* b : cards)
    if (const UpgradeButton* card = b->Get(); card && card->gameObject()->activeSelf())
      if (auto* rect = card->gameObject()->GetComponent<engine::RectTransform>()) shown[count++] = rect;
  // Offsets are symmetric around zero. With spacing 200, three cards give middle 1 and stand at
  // -200, 0 and 200; two give 0.5 and stand at -100 and 100.
  const float middle = (static_cast<float>(count) - 1.0f) * 0.5f;
  for (size_t i = 0; i < count; ++i) {
    engine::Vector2 at = shown[i]->anchoredPosition;
    at.x = (static_cast<float>(i) - middle) * spacing;
    shown[i]->anchoredPosition = at;
  }
}

}  // namespace Tarsk
