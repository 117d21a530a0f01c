/*
 * Sets up the start screen from the player's level and the game's hybrid flag each time it is
 * shown, and fits its lower edge to the banner's height.
 */
#include "ui/group_init_level_new.hpp"

#include <algorithm>

#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "platform/core/game_object.hpp"
#include "ui/button_pulse.hpp"

namespace Tarsk {

void GroupInitLevelNew::Show() {
  gameObject()->SetActive(true);
  StartButtonFightEffect();
  if (GroupInitBottomButton* shop = buttonShop.Get()) shop->EnableButton(false, false);  // no shop yet
  if (GroupInitBottomButton* menu = buttonShipCollectionMenu.Get()) menu->EnableButton(true, false);
  const PlayerSecret* player = BaseController::PlayerData();
  const Tarsk::Game* game = BaseController::Game();
  // A missing player record counts as below level 2 and hides both collection entries. From level
  // 2 on just one is active: the bar, or the middle button when the game is hybrid.
  const bool fromLevel2 = player && player->levelGame >= 2;
  const bool hybrid = game && game->isHaveHybridCollection;
  if (engine::RectTransform* bar = bottom.Get()) bar->gameObject()->SetActive(fromLevel2 && !hybrid);
  if (engine::Button* middle = buttonShipCollectionMiddle.Get())
    middle->gameObject()->SetActive(fromLevel2 && hybrid);
}

void GroupInitLevelNew::StartButtonFightEffect() {
  if (engine::Button* fight = buttonFight.Get()) RestartButtonPulse(fight->transform(), 1.1f, 0.5f);
}

void GroupInitLevelNew::SetBannerAdsSize(float size) {
  // The bar takes the size as it is while the filler is clamped: 450 puts the bar at 450 but the
  // filler stops at 400.
  if (engine::RectTransform* bar = bottom.Get()) bar->SetAnchoredY(size);
  if (engine::RectTransform* fill = bannerWhite.Get())
    fill->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                    std::clamp(size, 0.0f, kMaxBannerFill));
}

}  // namespace Tarsk
