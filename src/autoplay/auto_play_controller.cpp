/*
 * Plays the game by itself while the game's autoplay flag is on. Game events start routines that
 * wait until the needed button or popup is up and then press it or raise its event, covering the
 * level's start, card buying, upgrades, the shot and the game-over screen. The steps chain into
 * one another: a collected card leads back to TryBuyCard, which buys again or starts the level. A
 * routine can outlive the popups it waits for, so they are looked up again after a wait.
 */
#include "autoplay/auto_play_controller.hpp"

#include "battle/game_play_group.hpp"
#include "battle/power_bar.hpp"
#include "collection/popup_buy_ship_choose_one.hpp"
#include "collection/popup_choose_hidden_card.hpp"
#include "collection/popup_upgrade_hybrid_collection.hpp"
#include "collection/ship_collection_controller.hpp"
#include "collection/ship_progress.hpp"
#include "data/formula_controller.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/event_controller.hpp"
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
#include "ui/popup/group_popup.hpp"
#include "ui/ui_bottom_button.hpp"
#include "ui/ui_controller.hpp"
#include "ui/ui_group.hpp"
#include "ui/upgrade_button.hpp"

namespace Tarsk {

using GP = EventList::GamePlay;

namespace {

// A null component counts as hidden, and so does one whose parent is inactive.
bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// A tripling advertisement that never comes (none loaded, no fallback) leaves the screen up;
// after this long with no advertisement on screen the bot takes the plain reward instead.
constexpr float kGiveUpOnAdSeconds = 5.0f;

// Without an advertisement service the answer is no, so waits for an advertisement to close end at
// once.
bool FullScreenAdShowing() {
  auto* services = Controllers::Get<ServicesController>();
  return services && services->adMediationSdk && services->adMediationSdk->IsFullScreenAdShowing();
}

// Stricter than Shown: a button that is visible but disabled does not count.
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

// Gives null when the screen, its popup group or the popup is missing, so each caller has to test
// the result.
template <class P>
P* PopupOf() {
  UIGroup* ui = BaseController::UI();
  GroupPopup* popups = ui ? ui->GetGroupPopup() : nullptr;
  return popups ? popups->GetPopup<P>() : nullptr;
}

template <class P>
bool PopupShown() {
  const P* popup = PopupOf<P>();
  return popup && popup->isShowing();
}

// Gives null as well when the panel is of another kind than ShipProgress.
ShipProgress* ShipProgressPanel() {
  UIGroup* ui = BaseController::UI();
  return ui ? dynamic_cast<ShipProgress*>(ui->shipProgress.Get()) : nullptr;
}

}  // namespace

// A percent of 0 never passes, since the draw is at least 0; a percent of 30 passes on draws of 0
// to 29.
bool AutoPlayController::Chance(float percent) {
  return percent > static_cast<float>(engine::Random::Range(0, 100));
}

// The controller is looked up until it is found and then kept; an emptied reference leads to a new
// lookup.
UIController* AutoPlayController::GetUIController() {
  if (!m_UIController) m_UIController = engine::Ref<UIController>(Controllers::Get<UIController>());
  return m_UIController.Get();
}

// The autoplay flag is tested only here, so a routine already under way runs on after it is
// switched off.
void AutoPlayController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
  const Tarsk::Game* game = Game();
  if (!game || !game->isAutoPlay) return;
  if (gameEvent == GP::CAMERA_NEW_GAME) {
    StartRoutine(IEOnCameraNewGame());
  } else if (gameEvent == GP::HYBRID_COLLECT_CARD) {
    if (game->isHaveHybridCollectionChooseHiddenCard)
      StartRoutine(IEOnCollectHiddenCard());
    else
      StartRoutine(IEOnCollectChooseOne());
  } else if (gameEvent == GP::READY_ALLY_AIM) {
    // With the plain ship collection there is no upgrade step: the shot goes at once and the power
    // bar is left alone.
    if (game->isHaveShipCollection && !game->isHaveHybridCollection) {
      Fire(false);
    } else {
      // One routine per turn: a turn the player took over (the touch opened the sight) ends
      // the wait, and the next turn starts its own.
      const int turn = ++m_Turn;
      // If turn 4 is still waiting when the event comes again, m_Turn becomes 5: the old wait
      // ends, its action sees the mismatch and does nothing. The reference covers a controller
      // destroyed during the wait.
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

// Runs the action two frames after the condition has held. The condition may have changed by then,
// so an action that depends on it has to test it again. Both functions are taken by value, so they
// live as long as the routine.
engine::Routine AutoPlayController::DelayActionUntil(std::function<bool()> condition,
                                                     std::function<void()> action) {
  co_await engine::WaitUntil{condition};
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  if (action) action();
}

engine::Routine AutoPlayController::IEOnCameraNewGame() {
  const Tarsk::Game* game = Game();
  if (!game) co_return;
  // In the hybrid mode a card popup may still be open, and the level must not be started
  // underneath it.
  if (game->isHaveHybridCollection) {
    auto noCardPopup = [] {
      return !PopupShown<PopupBuyShipChooseOne>() && !PopupShown<PopupChooseHiddenCard>();
    };
    co_await engine::WaitUntil{noCardPopup};
  }
  const bool plainCollection = game->isHaveShipCollection && !game->isHaveHybridCollection;
  if (!plainCollection) {
    engine::Ref<AutoPlayController> self(this);
    // A local, not a temporary of the co_await (see WaitUntil).
    engine::Routine start = DelayActionUntil(StartOffered, [self] {
      // Another step (a card bought meanwhile) may have started the level already.
      if (self && StartOffered())
        if (UIController* ui = self->GetUIController()) ui->OnTapPlay();
    });
    co_await std::move(start);
  } else {
    // The plain collection buys cards first; TryBuyCard then sees to the start of the level.
    TryBuyCard();
  }
}

// Taps as soon as the wait ends, with no frames in between, so the offer needs no second test.
engine::Routine AutoPlayController::TapPlayWhenOffered() {
  co_await engine::WaitUntil{StartOffered};
  if (UIController* ui = GetUIController()) ui->OnTapPlay();
}

// Either buys a card or starts the level. After a card is collected, IEOnCollectChooseOne comes
// back here, so buying goes on until neither gold nor an advertisement pays for the next card.
void AutoPlayController::TryBuyCard() {
  const PlayerSecret* player = PlayerData();
  const Tarsk::Game* game = Game();
  if (!player || !game) return;
  // The price is that of the next card: after 4 bought cards, the fifth is priced.
  const auto price =
      static_cast<float>(FormulaController::CardCollectionPrice(player->numberCardShipBuy + 1));
  // Gold goes first. The chance of watching an advertisement is drawn only when the gold falls
  // short and the start screen offers one.
  const bool buy = player->gold.IsEnoughFor(price) || (BuyCardByAdOffered() && Chance(game->botBuyAds));
  auto* collection = Controllers::Get<ShipCollectionController>();
  if (!buy || !collection || !PopupOf<PopupBuyShipChooseOne>()) {
    StartRoutine(TapPlayWhenOffered());
    return;
  }
  // An offer still open (its advertisement paid late) is taken before another is bought.
  if (PopupShown<PopupBuyShipChooseOne>()) {
    StartRoutine(IEOnCollectChooseOne());
    return;
  }
  engine::Ref<AutoPlayController> self(this);
  // The controller is passed as a parameter, not captured: a parameter is copied into the
  // routine's own frame, while captures would be gone with this temporary lambda at the first
  // suspension.
  StartRoutine([](engine::Ref<AutoPlayController> bot) -> engine::Routine {
    auto* shop = Controllers::Get<ShipCollectionController>();
    if (!bot || !shop) co_return;
    shop->OnClickBuyCard();
    // A card paid by advertisement comes when the advertisement closes.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // The two frames before this let an advertisement opened by the click come up; asked at once,
    // the wait could end before it appears.
    auto noAd = [] { return !FullScreenAdShowing(); };
    co_await engine::WaitUntil{noAd};
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (!bot) co_return;
    // An advertisement that did not pay leaves no offer: start the level instead.
    if (PopupShown<PopupBuyShipChooseOne>())
      bot->StartRoutine(bot->IEOnCollectChooseOne());
    else
      bot->StartRoutine(bot->TapPlayWhenOffered());
  }(self));
}

// Waits for the normal claim button, picks one of the offered cards, and returns to TryBuyCard for
// the next purchase.
engine::Routine AutoPlayController::IEOnCollectChooseOne() {
  auto claimShown = [] {
    const PopupBuyShipChooseOne* popup = PopupOf<PopupBuyShipChooseOne>();
    return popup && Shown(popup->buttonClaimNormal.Get());
  };
  co_await engine::WaitUntil{claimShown};
  const Tarsk::Game* game = Game();
  PopupBuyShipChooseOne* popup = PopupOf<PopupBuyShipChooseOne>();
  if (!game || !popup) co_return;
  const ShipCollectibleCard* ads = popup->cardChooseWatchAds.Get();
  // The advertisement card is taken only while it glows, and then only by chance; otherwise the
  // normal choice is raised.
  const bool adGlows = ads && Shown(ads) && ads->effectGlow && Shown(ads->effectGlow.Get());
  EventController::RaiseEvent(adGlows && Chance(game->botChooseOneAds) ? GP::BUY_SHIP_CHOOSE_ONE_WITH_ADS
                                                                       : GP::BUY_SHIP_CHOOSE_ONE_NORMAL);
  engine::Ref<AutoPlayController> self(this);
  // The choice just raised may have closed the popup already. Only if it is still up is there a
  // button for the new ship to wait for; waiting for it on a closed popup could hold up the
  // level's start.
  if (popup->isShowing()) {
    auto switchShown = [] {
      const PopupBuyShipChooseOne* p = PopupOf<PopupBuyShipChooseOne>();
      return p && Shown(p->buttonSelectNewShip.Get());
    };
    engine::Routine select = DelayActionUntil(switchShown, [self] {
      EventController::RaiseEvent(GP::BUY_SHIP_SELECT_NEW_SHIP);
      if (self) self->TryBuyCard();
    });
    co_await std::move(select);
  } else {
    TryBuyCard();
  }
}

// Goes through the popup in three steps: turn a card, leave the offer, use the new ship. Each step
// waits for its buttons and looks the popup up afresh, and the routine ends quietly if the popup
// has closed in between.
engine::Routine AutoPlayController::IEOnCollectHiddenCard() {
  // The cards lie shuffled once the prompt is up; the first one still face down is turned.
  auto pickable = [] {
    const PopupChooseHiddenCard* popup = PopupOf<PopupChooseHiddenCard>();
    return popup && popup->isShowing() && Shown(popup->textChooseShip.Get());
  };
  co_await engine::WaitUntil{pickable};
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  PopupChooseHiddenCard* popup = PopupOf<PopupChooseHiddenCard>();
  if (!popup) co_return;
  // The loop stops at the first card whose button takes the press; a card that refuses it is
  // passed over for the next one.
  for (const auto& card : popup->listShipCollectibleCard)
    if (ShipCollectibleCard* c = card.Get(); c && Shown(c) && !c->isFaceUp && c->button && c->button->Press())
      break;
  // A closed or missing popup ends the wait too, or the routine would wait for buttons that may
  // not come.
  auto doneShown = [] {
    const PopupChooseHiddenCard* p = PopupOf<PopupChooseHiddenCard>();
    return !p || !p->isShowing() || Shown(p->buttonNoThanks.Get()) || Shown(p->buttonClaim.Get());
  };
  co_await engine::WaitUntil{doneShown};
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  popup = PopupOf<PopupChooseHiddenCard>();
  if (!popup || !popup->isShowing()) co_return;
  // The offer is declined where possible; the claim button is pressed only when the other is
  // missing or refuses the press.
  if (!(popup->buttonNoThanks && popup->buttonNoThanks->Press()) && popup->buttonClaim)
    popup->buttonClaim->Press();
  // Ends when the choice of the new ship is up or the popup has closed; only the first case leaves
  // something to press.
  auto settled = [] {
    const PopupChooseHiddenCard* p = PopupOf<PopupChooseHiddenCard>();
    const engine::GameObject* g = p ? p->groupSelectNewShip.Get() : nullptr;
    return !p || !p->isShowing() || (g && g->activeInHierarchy());
  };
  co_await engine::WaitUntil{settled};
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  popup = PopupOf<PopupChooseHiddenCard>();
  if (popup && popup->isShowing() && popup->buttonUseNew) popup->buttonUseNew->Press();
}

bool AutoPlayController::CanPayCheaperUpgrade() const {
  const PlayerSecret* player = PlayerData();
  if (!player) return false;
  // Equal prices go to HP, because attack must be strictly cheaper: at 50 and 50, HP is bought.
  const bool attackCheaper = player->upgradeAttack.price < player->upgradeHP.price;
  const auto price =
      static_cast<float>(attackCheaper ? player->upgradeAttack.price : player->upgradeHP.price);
  return player->gold.IsEnoughFor(price);
}

// Returns true only if the button took the press. IETryUpgrade relies on this to end its loop, so
// a missing bar, too little gold or a refused press must all give false.
bool AutoPlayController::PressCheaperUpgrade() {
  const PlayerSecret* player = PlayerData();
  UIGroup* ui = UI();
  UIBottomButton* bar = ui ? ui->uiBottomButton.Get() : nullptr;
  if (!player || !bar || !CanPayCheaperUpgrade()) return false;
  // This has to be the same comparison as in CanPayCheaperUpgrade, or one price would be checked
  // and the other button pressed.
  const bool attackCheaper = player->upgradeAttack.price < player->upgradeHP.price;
  UpgradeButton* upgrade = (attackCheaper ? bar->upgradeAttack : bar->upgradeHP).Get();
  engine::Button* button = upgrade ? upgrade->button.Get() : nullptr;
  return button && button->Press();
}

// Buys the cheaper upgrade again and again while the gold lasts, then fires. Each round claims
// what the purchase brought up before the next press.
engine::Routine AutoPlayController::IETryUpgrade() {
  // A press the screen does not take (the button hidden or given way to another) ends the
  // buying: pressing it again would never spend the gold, and the turn would never be fired.
  for (;;) {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (!PressCheaperUpgrade()) break;
    const Tarsk::Game* game = Game();
    if (game && game->isSimpleShipProgress) {
      auto claimShown = [] {
        ShipProgress* panel = ShipProgressPanel();
        // A missing panel ends the wait, so the turn still gets its shot.
        return !panel || Shown(panel->btnClaim.Get());
      };
      co_await engine::WaitUntil{claimShown};
      if (ShipProgress* panel = ShipProgressPanel(); panel && panel->btnClaim) panel->btnClaim->Press();
    }
    if (game && game->isHaveHybridCollection) {
      auto claimShown = [] {
        PopupUpgradeHybridCollection* popup = PopupOf<PopupUpgradeHybridCollection>();
        // The popup may not open for this purchase, and then there is nothing to wait for.
        return !popup || !popup->isShowing() || Shown(popup->buttonClaimNormal.Get());
      };
      co_await engine::WaitUntil{claimShown};
      if (PopupUpgradeHybridCollection* popup = PopupOf<PopupUpgradeHybridCollection>();
          popup && popup->isShowing() && popup->buttonClaimNormal)
        popup->buttonClaimNormal->Press();
    }
    // Gold and prices may have changed with the purchase, so they are read again before another
    // round.
    if (!CanPayCheaperUpgrade()) break;
  }
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  Fire(true);
}

// When takeAimedShot is set, it replaces the whole shot, including the forced power bar; otherwise
// the shot is a tap through the screen's controller.
void AutoPlayController::Fire(bool forcePowerBar) {
  if (takeAimedShot) {
    takeAimedShot();
    return;
  }
  UIGroup* ui = UI();
  // The bar is forced before the tap, so that the shot is taken with the new value.
  if (forcePowerBar)
    if (PowerBar* bar = ui ? ui->powerBar.Get() : nullptr) bar->ForceRandom(0.1f, 0.4f);
  if (UIController* controller = GetUIController()) controller->OnTapShoot();
}

// Waits for the screen to settle, leaves it once, and then watches until both buttons are gone. If
// they go by themselves, nothing more is pressed.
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
    // Time under an advertisement does not count. With the offer pressed at second 10 and an
    // advertisement up from 12 to 42, the plain button is pressed at about 47.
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
  // The chance is drawn only when the tripling button is shown. Once that is pressed, the plain
  // buttons are left to the wait in LeaveGameOverWhenShown.
  if (engine::Button* x3 = group->btnX3Reward.Get(); Shown(x3) && Chance(game->botWatchAdsX3)) {
    x3->Press();
    return;
  }
  PressNextOrRetry();
}

// The next button goes first when it is shown; otherwise the press goes to retry, if there is one.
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
