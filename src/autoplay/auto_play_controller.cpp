#include "autoplay/auto_play_controller.hpp"

#include "battle/game_play_group.hpp"
#include "battle/power_bar.hpp"
#include "data/formula_controller.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/event_list.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/time.hpp"
#include "platform/log/log.hpp"
#include "platform/sdk/ad_mediation_sdk.hpp"
#include "services/services_controller.hpp"
#include "ui/game_over_group.hpp"
#include "ui/group_init_bottom_button.hpp"
#include "ui/group_init_level_new.hpp"
#include "ui/ui_bottom_button.hpp"
#include "ui/ui_controller.hpp"
#include "ui/ui_group.hpp"
#include "ui/upgrade_button.hpp"

namespace Tarsk {

using GP = EventList::GamePlay;

namespace {

bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// A tripling advertisement that never comes (none loaded, no fallback) leaves the screen up;
// after this long with no advertisement on screen the bot takes the plain reward instead.
constexpr float kGiveUpOnAdSeconds = 5.0f;

bool FullScreenAdShowing() {
  auto* services = Controllers::Get<ServicesController>();
  return services && services->adMediationSdk && services->adMediationSdk->IsFullScreenAdShowing();
}

bool Pressable(const engine::Button* b) { return Shown(b) && b->interactable(); }

bool AllyMayFire() {
  const GamePlayGroup* group = BaseController::GamePlay();
  const Ship* ally = group ? group->ally.Get() : nullptr;
  return ally && ally->IsCanFire();
}

// The start of a level is offered: the touch catcher waits for the tap, or (with the fight
// button or the newer start screen, where the screen takes no tap) a fight button is up.
bool StartOffered() {
  UIGroup* ui = BaseController::UI();
  if (!ui) return false;
  if (ui->IsScreenInputEnabled() || Pressable(ui->btnFight.Get())) return true;
  const GroupInitLevelNew* start = ui->GetGroupInitLevelNew();
  return start && Pressable(start->buttonFight.Get());
}

// The start screen offers a card for a rewarded advertisement.
bool BuyCardByAdOffered() {
  UIGroup* ui = BaseController::UI();
  const GroupInitLevelNew* start = ui ? ui->GetGroupInitLevelNew() : nullptr;
  const GroupInitBottomButton* buy = start ? start->buttonBuyCard.Get() : nullptr;
  const engine::GameObject* icon = buy ? buy->iconButtonWatchAds.Get() : nullptr;
  return icon && icon->activeInHierarchy();
}

}  // namespace

bool AutoPlayController::Chance(float percent) { return percent > static_cast<float>(engine::Random::Range(0, 100)); }

UIController* AutoPlayController::GetUIController() {
  if (!m_UIController) m_UIController = engine::Ref<UIController>(Controllers::Get<UIController>());
  return m_UIController.Get();
}

void AutoPlayController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
  const Tarsk::Game* game = Game();
  if (!game || !game->isAutoPlay) return;
  if (gameEvent == GP::CAMERA_NEW_GAME) {
    StartRoutine(IEOnCameraNewGame());
  } else if (gameEvent == GP::READY_ALLY_AIM) {
    if (game->isHaveShipCollection && !game->isHaveHybridCollection) {
      Fire(false);
    } else {
      // One routine per turn: a turn the player took over (the touch opened the sight) ends
      // the wait, and the next turn starts its own.
      const int turn = ++m_Turn;
      engine::Ref<AutoPlayController> self(this);
      StartRoutine(DelayActionUntil(
          [self, turn] { return !self || self->m_Turn != turn || StartOffered() || !AllyMayFire(); },
          [self, turn] {
            if (self && self->m_Turn == turn && AllyMayFire()) self->StartRoutine(self->IETryUpgrade());
          }));
    }
  } else if (gameEvent == GP::GAMEOVER) {
    StartRoutine(LeaveGameOverWhenShown());
  }
}

engine::Routine AutoPlayController::DelayActionUntil(std::function<bool()> condition, std::function<void()> action) {
  co_await engine::WaitUntil{condition};
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  if (action) action();
}

engine::Routine AutoPlayController::IEOnCameraNewGame() {
  const Tarsk::Game* game = Game();
  if (!game) co_return;
  const bool plainCollection = game->isHaveShipCollection && !game->isHaveHybridCollection;
  if (!plainCollection) {
    engine::Ref<AutoPlayController> self(this);
    // A local, not a temporary of the co_await (see WaitUntil).
    engine::Routine start = DelayActionUntil(StartOffered, [self] {
      if (self)
        if (UIController* ui = self->GetUIController()) ui->OnTapPlay();
    });
    co_await std::move(start);
  } else {
    TryBuyCard();
  }
}

void AutoPlayController::TryBuyCard() {
  const PlayerSecret* player = PlayerData();
  const Tarsk::Game* game = Game();
  if (!player || !game) return;
  const auto price = static_cast<float>(FormulaController::CardCollectionPrice(player->numberCardShipBuy + 1));
  const bool buy = player->gold.IsEnoughFor(price) || (BuyCardByAdOffered() && Chance(game->botBuyAds));
  // Buying goes through the ship collection's controller, which this build does not have yet.
  if (buy) engine::Log::Warning("AutoPlay: no ship collection to buy a card from; starting the level");
  engine::Ref<AutoPlayController> self(this);
  StartRoutine([](engine::Ref<AutoPlayController> bot) -> engine::Routine {
    co_await engine::WaitUntil{StartOffered};
    if (bot)
      if (UIController* ui = bot->GetUIController()) ui->OnTapPlay();
  }(self));
}

bool AutoPlayController::CanPayCheaperUpgrade() const {
  const PlayerSecret* player = PlayerData();
  if (!player) return false;
  const bool attackCheaper = player->upgradeAttack.price < player->upgradeHP.price;
  const auto price = static_cast<float>(attackCheaper ? player->upgradeAttack.price : player->upgradeHP.price);
  return player->gold.IsEnoughFor(price);
}

bool AutoPlayController::PressCheaperUpgrade() {
  const PlayerSecret* player = PlayerData();
  UIGroup* ui = UI();
  UIBottomButton* bar = ui ? ui->uiBottomButton.Get() : nullptr;
  if (!player || !bar || !CanPayCheaperUpgrade()) return false;
  const bool attackCheaper = player->upgradeAttack.price < player->upgradeHP.price;
  UpgradeButton* upgrade = (attackCheaper ? bar->upgradeAttack : bar->upgradeHP).Get();
  engine::Button* button = upgrade ? upgrade->button.Get() : nullptr;
  return button && button->Press();
}

engine::Routine AutoPlayController::IETryUpgrade() {
  // A press the screen does not take (the button hidden or given way to another) ends the
  // buying: pressing it again would never spend the gold, and the turn would never be fired.
  for (;;) {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (!PressCheaperUpgrade()) break;
    if (!CanPayCheaperUpgrade()) break;
  }
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  Fire(true);
}

void AutoPlayController::Fire(bool forcePowerBar) {
  if (takeAimedShot) {
    takeAimedShot();
    return;
  }
  UIGroup* ui = UI();
  if (forcePowerBar)
    if (PowerBar* bar = ui ? ui->powerBar.Get() : nullptr) bar->ForceRandom(0.1f, 0.4f);
  if (UIController* controller = GetUIController()) controller->OnTapShoot();
}

engine::Routine AutoPlayController::LeaveGameOverWhenShown() {
  auto nextOrRetryShown = [] {
    const UIGroup* ui = BaseController::UI();
    const GameOverGroup* group = ui ? ui->GetGameOverGroup() : nullptr;
    return group && (Shown(group->btnNext.Get()) || Shown(group->btnRetry.Get()));
  };
  // Shown as a player sees it: the screen's header in place, not still sliding in.
  auto settled = [] {
    const UIGroup* ui = BaseController::UI();
    const GameOverGroup* group = ui ? ui->GetGameOverGroup() : nullptr;
    return group && group->IsSettled();
  };
  co_await engine::WaitUntil{settled};
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  LeaveGameOver();
  // The tripling offer was taken but no advertisement came: leave the way a player would.
  double waitingSince = engine::Time::time();
  while (nextOrRetryShown()) {
    co_await engine::NextFrame{};
    if (FullScreenAdShowing()) waitingSince = engine::Time::time();
    if (engine::Time::time() - waitingSince >= kGiveUpOnAdSeconds) {
      PressNextOrRetry();
      co_return;
    }
  }
}

void AutoPlayController::LeaveGameOver() {
  const UIGroup* ui = UI();
  const GameOverGroup* group = ui ? ui->GetGameOverGroup() : nullptr;
  const Tarsk::Game* game = Game();
  if (!group || !game) return;
  if (engine::Button* x3 = group->btnX3Reward.Get(); Shown(x3) && Chance(game->botWatchAdsX3)) {
    x3->Press();
    return;
  }
  PressNextOrRetry();
}

void AutoPlayController::PressNextOrRetry() {
  const UIGroup* ui = UI();
  const GameOverGroup* group = ui ? ui->GetGameOverGroup() : nullptr;
  if (!group) return;
  if (engine::Button* next = group->btnNext.Get(); Shown(next)) {
    next->Press();
  } else if (engine::Button* retry = group->btnRetry.Get()) {
    retry->Press();
  }
}

}  // namespace Tarsk
