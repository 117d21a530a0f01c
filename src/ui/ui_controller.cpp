/*
 * Connects the battle screen's buttons and the game's events to the player record, the ally ship
 * and the panels. BehaviourAwake prepares the game-over groups and BehaviourStart installs the
 * button handlers; from then on control arrives through clicks, advertisement rewards and
 * OnEventRaise. A purchase changes the player record first, then copies the new values to the ship
 * and finally raises events that refresh the display. Handlers look up the shared game, player and
 * UI objects when they run, and many of them also test a Ref, since an advertisement or a camera
 * move can finish much later than the click.
 */
#include "ui/ui_controller.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/game_play_group.hpp"
#include "battle/health_bar_ui_info.hpp"
#include "battle/sound_group.hpp"
#include "data/config/game_config.hpp"
#include "data/formula_controller.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "platform/app/application.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/log/log.hpp"
#include "services/services_controller.hpp"
#include "services/tracking_event/buy_up_damage.hpp"
#include "services/tracking_event/buy_up_health.hpp"
#include "services/tracking_event/show_reward_ad_buy_side_cannon.hpp"
#include "services/tracking_event/show_reward_ad_buy_upgrade.hpp"
#include "services/tracking_event/show_reward_ad_heal_health.hpp"
#include "services/tracking_event/show_reward_ad_up_damage.hpp"
#include "services/tracking_event/show_reward_ad_up_double_shot.hpp"
#include "services/tracking_event/show_reward_ad_up_health.hpp"
#include "services/tracking_event/show_reward_ad_x_money.hpp"
#include "ui/game_over_group.hpp"
#include "ui/i_popup_buy_card.hpp"
#include "ui/i_popup_upgrade_hybrid_collection.hpp"
#include "ui/popup/group_popup.hpp"
#include "ui/popup/popup_gift_code.hpp"
#include "ui/popup/popup_rating.hpp"
#include "ui/popup/popup_setting.hpp"
#include "ui/ui_bottom_button.hpp"
#include "ui/ui_group.hpp"
#include "ui/upgrade_button.hpp"

namespace Tarsk {

using GP = EventList::GamePlay;

void UIController::BehaviourAwake() {
  UIGroup* ui = UI();
  const GameConfig* config = Config();
  if (!ui) return;
  // Both game-over layouts receive their text, although only the one returned by GetGameOverGroup
  // is set up for the x3 reward below.
  for (GameOverGroup* group : {ui->gameOverGroup.Get(), ui->newGameOverGroup.Get()})
    if (group && config) group->OnInit(config->gameOverTextConfig.textNormal);
  const Tarsk::Game* game = Game();
  if (GameOverGroup* active = ui->GetGameOverGroup())
    active->SetupUIGameOver(game && game->isHaveRewardx3Gameover);
}

// Called for both game-over layouts, so each is ready whichever one is shown. The old listeners
// are removed first, because a listener left in place would collect the gold a second time on the
// same press.
void UIController::WireGameOverButtons(GameOverGroup* group) {
  if (!group) return;
  engine::Ref<UIController> self(this);
  // Next and Retry share this handler. The amount is read at the click and not at wiring time,
  // when the level has not yet been played.
  auto collect = [self] {
    if (self)
      if (const Tarsk::Game* game = Game())
        self->GoldCollect(false, static_cast<float>(game->goldCollect), true);
  };
  for (engine::Button* b : {group->btnNext.Get(), group->btnRetry.Get()}) {
    if (!b) continue;
    b->RemoveAllListeners();
    b->AddListener(collect);
  }
  if (engine::Button* x3 = group->btnX3Reward.Get()) {
    x3->RemoveAllListeners();
    x3->AddListener([self] {
      auto* services = Controllers::Get<ServicesController>();
      if (!services) return;
      // The tripled gold is paid only inside the reward callback, so a press alone grants nothing.
      // The last argument is a fixed true here, whereas WithRewardAd may pass false.
      services->ShowRewardAds(
          [self] {
            auto* s = Controllers::Get<ServicesController>();
            if (s) s->PushEvent(TrackingEvent::ShowRewardAdXMoney{});
            if (self)
              if (const Tarsk::Game* game = Game())
                self->GoldCollect(true, static_cast<float>(game->goldCollect), true);
          },
          {}, true);
    });
  }
}

// Runs onReward through a rewarded advertisement. Without a services controller the action is
// dropped and nothing is granted. The last argument becomes false only when a game exists and its
// isOnlyRewardX3ResetInterCD is set, which sets these advertisements apart from the x3 one.
void UIController::WithRewardAd(std::function<void()> onReward) {
  auto* services = Controllers::Get<ServicesController>();
  if (!services) return;
  const Tarsk::Game* game = Game();
  services->ShowRewardAds(std::move(onReward), {}, !(game && game->isOnlyRewardX3ResetInterCD));
}

namespace {
IPopupBuyCard* PopupBuyCardOf() {
  UIGroup* ui = BaseController::UI();
  GroupPopup* popups = ui ? ui->GetGroupPopup() : nullptr;
  return popups ? popups->GetPopupBuyCard() : nullptr;
}

template <class Event>
void Push() {
  // The event is built with its default values and is dropped when there is no services
  // controller.
  if (auto* services = Controllers::Get<ServicesController>()) services->PushEvent(Event{});
}

// `button`'s only handler becomes `action`.
void Rewire(engine::Button* button, std::function<void()> action) {
  if (!button) return;
  button->RemoveAllListeners();
  button->AddListener(std::move(action));
}
}  // namespace

// Gives each card of the bottom bar its one handler. Attack and HP are bought with gold when there
// is enough and otherwise through an advertisement; double shot, side cannon and heal go through
// an advertisement in every case; the two random cards lead to OnBuyCard.
void UIController::WireUpgradeButtons() {
  UIGroup* ui = UI();
  UIBottomButton* bar = ui ? ui->uiBottomButton.Get() : nullptr;
  if (!bar) return;
  engine::Ref<UIController> self(this);
  auto wire = [](const engine::Ref<UpgradeButton>& b, std::function<void()> action) {
    // A missing card becomes a null button, which Rewire ignores, so a bar may lack some cards.
    Rewire(b ? b->button.Get() : nullptr, std::move(action));
  };
  wire(bar->upgradeAttack, [self] {
    const PlayerSecret* player = PlayerData();
    if (!self || !player) return;
    // The price is read at the click, so the same handler serves each later level. This test is
    // the one that guards the gold path, because OnUpgradeAttack itself charges without asking
    // again.
    if (player->gold.IsEnoughFor(static_cast<float>(player->upgradeAttack.price))) {
      Push<TrackingEvent::BuyUpDamage>();
      self->OnUpgradeAttack(true);
    } else {
      WithRewardAd([self] {
        Push<TrackingEvent::ShowRewardAdUpDamage>();
        // The controller is tested again here, because the reward arrives after the click handler
        // has returned.
        if (self) self->OnUpgradeAttack(false);
      });
    }
  });
  wire(bar->upgradeHP, [self] {
    const PlayerSecret* player = PlayerData();
    if (!self || !player) return;
    if (player->gold.IsEnoughFor(static_cast<float>(player->upgradeHP.price))) {
      Push<TrackingEvent::BuyUpHealth>();
      self->OnUpgradeHP(true);
    } else {
      WithRewardAd([self] {
        Push<TrackingEvent::ShowRewardAdUpHealth>();
        if (self) self->OnUpgradeHP(false);
      });
    }
  });
  wire(bar->doubleShot, [] {
    WithRewardAd([] {
      Push<TrackingEvent::ShowRewardAdUpDoubleShot>();
      GamePlayGroup* g = GamePlay();
      Ship* ally = g ? g->ally.Get() : nullptr;
      if (!ally) return;
      ally->ActivateDoubleShot();
      UIGroup* u = UI();
      if (UIBottomButton* b = u ? u->uiBottomButton.Get() : nullptr)
        if (UpgradeButton* d = b->doubleShot.Get()) {
          // The card stays only while the ship can still use the skill; Arrange then closes the
          // gap that a hidden card leaves.
          d->SetActive(ally->skillDoubleShot->IsCanUse());
          b->Arrange();
        }
    });
  });
  wire(bar->upgradeSideCannon, [self] {
    WithRewardAd([self] {
      Push<TrackingEvent::ShowRewardAdBuySideCannon>();
      Tarsk::Game* game = Game();
      PlayerSecret* player = PlayerData();
      GamePlayGroup* g = GamePlay();
      if (!self || !game || !player || !g) return;
      // The purchase is recorded in the game's counter and in the player's level, and the ship's
      // cannon count is then copied from the player, so the record stays the source of the number.
      game->countBuySideCannon += 1;
      player->sideCannon.UpgradeOne();
      if (Ship* ally = g->ally.Get()) ally->sideCannonsCount = player->sideCannon.IntValue();
      // Repeating the aiming step refreshes the play controls for the changed ship and installs
      // the tap handler anew.
      self->OnReadyAllyAim();
      self->OnShipProgression(UpgradeType::SideCannon);
    });
  });
  wire(bar->healSkill, [self] {
    WithRewardAd([self] {
      if (self) self->OnHealClick();
    });
  });
  wire(bar->upgradeRandom, [self] {
    if (self) self->OnBuyCard(true);
  });
  wire(bar->upgradeRandomWithAds, [self] {
    // No advertisement is asked for a card that could not be shown.
    if (!PopupBuyCardOf()) return;
    WithRewardAd([self] {
      Push<TrackingEvent::ShowRewardAdBuyUpgrade>();
      if (self) self->OnBuyCard(false);
    });
  });
}

// Sells one opening of the upgrade-card popup. Everything that can refuse the sale is checked
// before anything is paid. The chosen card itself is applied later, when a BUY_UPGRADE_CHOOSE_ONE
// event reaches OnEventRaise.
void UIController::OnBuyCard(bool isUpgradeByGold) {
  UIGroup* ui = UI();
  PlayerSecret* player = PlayerData();
  Tarsk::Game* game = Game();
  IPopupBuyCard* popup = PopupBuyCardOf();
  if (!ui || !player || !game) return;
  // The gold (or the advertisement) pays for the cards of the popup: without it, nothing is sold.
  if (!popup) {
    engine::Log::Warning("UIController: no upgrade-card popup; the random upgrade is not sold");
    return;
  }
  if (isUpgradeByGold) {
    // With too little gold the method leaves here, before the price level, the popup or the
    // balance has changed.
    if (!player->gold.IsEnoughFor(static_cast<float>(player->buyCard.price))) return;
    player->gold.SetSpend(static_cast<float>(player->buyCard.price));
  } else {
    game->isCanBuyUpgradeByAds = false;
  }
  // Comes after the payment, so the gold spent is the price that was just checked. An
  // advertisement raises this level as well.
  player->buyCard.UpgradeOne();
  ui->UpdatePriceUpgrade();
  popup->ShowBuyCard();
  EventController::RaiseEvent(GP::UPDATE_GOLD);
}

// Applies a chosen card without charging, since OnBuyCard has already taken the payment. Attack
// selects the attack item and any other type the HP item. A levelCount of 3 upgrades the item
// three times, but the ship is refreshed once, after the loop.
void UIController::UpgradeDataChooseOne(UpgradeType upgradeType, int levelCount) {
  PlayerSecret* player = PlayerData();
  if (!player) return;
  UpgradeItem& item = upgradeType == UpgradeType::Attack ? player->upgradeAttack : player->upgradeHP;
  for (int i = 0; i < levelCount; ++i) item.UpgradeOne();
  OnUpgradeShip(upgradeType);
}

void UIController::WirePopupButtons() {
  UIGroup* ui = UI();
  GroupPopup* popups = ui ? ui->GetGroupPopup() : nullptr;
  if (!popups) return;
  // The popups are looked up once, at wiring, and kept as Refs, unlike the arena handlers, which
  // search again at each click.
  engine::Ref<PopupSetting> setting(popups->GetPopupSetting());
  engine::Ref<PopupGiftCode> giftCode(popups->GetPopupGiftCode());
  if (engine::Button* b = ui->btnSetting.Get()) {
    b->RemoveAllListeners();
    b->AddListener([setting] {
      if (setting) setting->Show();
    });
  }
  if (engine::Button* b = setting ? setting->btnGiftCode.Get() : nullptr) {
    b->RemoveAllListeners();
    b->AddListener([setting, giftCode] {
      // The settings close before the gift-code popup opens, so the two are not left open
      // together.
      if (setting) setting->Hide();
      if (giftCode) giftCode->Show();
    });
  }
}

// Buys one attack level. The caller must already have checked the gold or received the
// advertisement's reward, because the price is subtracted here without a test. An advertisement
// leaves the gold alone and instead clears the flag that allows this upgrade by advertisement.
void UIController::OnUpgradeAttack(bool isUpgradeByGold) {
  UIGroup* ui = UI();
  PlayerSecret* player = PlayerData();
  Tarsk::Game* game = Game();
  if (!ui || !player || !game) return;
  if (UIBottomButton* bar = ui->uiBottomButton.Get())
    if (UpgradeButton* b = bar->upgradeAttack.Get()) b->ShowAddValue();
  if (isUpgradeByGold)
    player->gold.SetAdd(-static_cast<float>(player->upgradeAttack.price));
  else
    game->isCanUpgradeAttackByAds = false;
  // The two readings must stand on either side of UpgradeOne: the hybrid collection popup is given
  // both the old and the new attack.
  const int before = player->CurrentShipAttack();
  player->upgradeAttack.UpgradeOne();
  const int after = player->CurrentShipAttack();
  ui->UpdatePriceUpgrade();
  OnUpgradeShip(UpgradeType::Attack);
  OnShipProgression(UpgradeType::Attack);
  OnShipHybridCollection(UpgradeType::Attack, before, after);
  // Raised last, so the gold label is written from the balance after the purchase.
  EventController::RaiseEvent(GP::UPDATE_GOLD);
}

// Follows the same order as OnUpgradeAttack, with the same demand that the caller has settled the
// payment, and has one more event at the end for the health bar.
void UIController::OnUpgradeHP(bool isUpgradeByGold) {
  UIGroup* ui = UI();
  PlayerSecret* player = PlayerData();
  Tarsk::Game* game = Game();
  if (!ui || !player || !game) return;
  if (UIBottomButton* bar = ui->uiBottomButton.Get())
    if (UpgradeButton* b = bar->upgradeHP.Get()) b->ShowAddValue();
  if (isUpgradeByGold)
    player->gold.SetAdd(-static_cast<float>(player->upgradeHP.price));
  else
    game->isCanUpgradeHPByAds = false;
  const int before = player->CurrentShipHp();
  player->upgradeHP.UpgradeOne();
  const int fresh = player->CurrentShipHp();
  ui->UpdatePriceUpgrade();
  OnUpgradeShip(UpgradeType::Hp);
  OnShipProgression(UpgradeType::Hp);
  OnShipHybridCollection(UpgradeType::Hp, before, fresh);
  EventController::RaiseEvent(GP::UPDATE_GOLD);
  // The event carries the new hit points, and the matching branch of OnEventRaise passes them to
  // InitHealthBar, so the ally's bar is set up again for the larger value.
  EventController::RaiseEvent(GP::ON_CREATE_ALLY_DONE, EventParam(this, fresh));
}

// Copies the player's current attack and hit points to the living ship. Both are written whatever
// the type is; the type matters only for the change of ship at the end.
void UIController::OnUpgradeShip(UpgradeType upgradeType) {
  GamePlayGroup* group = GamePlay();
  PlayerSecret* player = PlayerData();
  const Tarsk::Game* game = Game();
  Ship* ally = group ? group->ally.Get() : nullptr;
  if (!ally || !player || !game) return;
  ally->SetDamage(player->CurrentShipAttack());
  // Must follow SetDamage, because the bar takes its maximum from the ship's own damage.
  if (UIGroup* ui = UI())
    if (PowerBar* bar = ui->powerBar.Get()) bar->SetMaxDamage(ally->damage);
  ally->SetHitPoint(player->CurrentShipHp());
  // With isSimpleShipProgress the ship is not changed here; the claim button of the progress panel
  // does it, as wired in WireShipProgress.
  if (upgradeType == UpgradeType::Hp && game->isAllyHpUpgradeShip && !game->isSimpleShipProgress)
    ShowAllyChangeShip();
}

void UIController::OnShipProgression(UpgradeType upgradeType) {
  const Tarsk::Game* game = Game();
  UIGroup* ui = UI();
  // The panel belongs to the simple progress mode; in the other mode this call does nothing, so
  // callers need no test of their own.
  if (!game || !ui || !game->isSimpleShipProgress) return;
  if (IShipProgress* panel = ui->GetShipProgress()) panel->Show(upgradeType);
}

void UIController::OnShipHybridCollection(UpgradeType upgradeType, int oldValue, int newValue) {
  const Tarsk::Game* game = Game();
  UIGroup* ui = UI();
  GroupPopup* popups = ui ? ui->GetGroupPopup() : nullptr;
  if (!game || !popups || !game->isHaveHybridCollection) return;
  if (IPopupUpgradeHybridCollection* popup = popups->GetPopupUpgradeHybridCollection())
    popup->ShowUpgrade(upgradeType, oldValue, newValue);
}

void UIController::WireShipProgress() {
  UIGroup* ui = UI();
  IShipProgress* panel = ui ? ui->GetShipProgress() : nullptr;
  if (!panel) return;
  engine::Ref<UIController> self(this);
  // The claim button closes the panel in every case, but the ship changes only if a new one was
  // unlocked.
  Rewire(panel->ClaimButton(), [self] {
    UIGroup* u = UI();
    IShipProgress* p = u ? u->GetShipProgress() : nullptr;
    if (!self || !p) return;
    p->Hide();
    if (!p->IsUnlockNewShip()) return;
    // Cleared before the change starts, so a later claim does not repeat it.
    p->ClearUnlockNewShip();
    self->ShowAllyChangeShip();
  });
}

void UIController::ShowAllyChangeShip() {
  UIGroup* ui = UI();
  GamePlayGroup* group = GamePlay();
  if (!ui || !group) return;
  ui->ShowChangeShip();
  // Firing is turned off before the camera starts to move, so no shot falls into the change of
  // ship.
  if (Ship* ally = group->ally.Get()) ally->SetCanFire(false);
  // ALLY_NEW_SHIP is left to the camera's callback and is not raised directly here.
  if (CameraData* cam = group->mainCamera.Get())
    cam->MoveToInitTransform(1.5f, [] { EventController::RaiseEvent(GP::ALLY_NEW_SHIP); });
}

// Runs after the reward for the heal card. It activates the skill, hides the card, places the
// effect and moves the camera; the camera's callback plays the effect and heals, and the heal's
// own callback releases the skill and schedules the next turn. Each stage starts the following
// one, so their order carries the logic.
void UIController::OnHealClick() {
  Push<TrackingEvent::ShowRewardAdHealHealth>();
  UIGroup* ui = UI();
  GamePlayGroup* group = GamePlay();
  Ship* ally = group ? group->ally.Get() : nullptr;
  if (!ui || !ally) return;
  ally->skillFullHeal->Activate();  // marks it active and uses one, with its callback
  ui->ShowChangeShip();
  if (UIBottomButton* bar = ui->uiBottomButton.Get())
    if (UpgradeButton* h = bar->healSkill.Get()) {
      h->SetActive(false);
      bar->Arrange();
    }
  engine::ParticleEffect* fx = group->psRecovery.Get();
  // The effect takes the ship's position with z reduced by 20: a ship at z 100 gets its effect at
  // z 80.
  if (fx) fx->transform()->set_position(ally->transform()->position() - engine::Vector3(0.0f, 0.0f, 20.0f));
  CameraData* cam = group->mainCamera.Get();
  if (!cam) return;
  // The ship and the effect are held as Refs, because either may be gone by the time the camera's
  // callback runs.
  engine::Ref<Ship> a(ally);
  engine::Ref<engine::ParticleEffect> heal(fx);
  cam->MoveToInitTransform(1.5f, [a, heal] {
    if (heal) {
      heal->gameObject()->SetActive(true);
      heal->Play();
    }
    if (!a) return;
    a->ShowNoBurn();
    engine::Ref<Ship> again(a);
    if (HitPoint* hp = a->hitPoint.Get())
      hp->HealMaxHp(true, [again] {
        // The skill is released before the new turn is requested, and that request waits another
        // 1.5 seconds.
        if (again) again->skillFullHeal->isActive = false;
        EventController::RaiseEventDelay(1.5f, GP::START_NEW_TURN);
      });
  });
}

void UIController::BehaviourStart() {
  UIGroup* ui = UI();
  if (!ui) return;
  // Wiring replaces the listeners already on these buttons, so running it again does not stack
  // handlers.
  WireUpgradeButtons();
  WirePopupButtons();
  WireShipProgress();
  WireGameOverButtons(ui->gameOverGroup.Get());
  WireGameOverButtons(ui->newGameOverGroup.Get());
  // Replay and Back do the same thing: both end the level through END_LEVEL_ADS.
  for (engine::Button* b : {ui->btnReplay.Get(), ui->btnBack.Get()}) {
    if (!b) continue;
    b->RemoveAllListeners();
    b->AddListener([] { EventController::RaiseEvent(GP::END_LEVEL_ADS); });
  }
  if (engine::Button* left = ui->buttonArrowLeftNavigate.Get()) {
    left->RemoveAllListeners();
    left->AddListener([] {
      if (GamePlayGroup* g = GamePlay()) g->SelectNextEnemy();
    });
  }
  if (engine::Button* right = ui->buttonArrowRightNavigate.Get()) {
    right->RemoveAllListeners();
    right->AddListener([] {
      if (GamePlayGroup* g = GamePlay()) g->SelectPrevEnemy();
    });
  }
  if (GamePlayGroup* group = GamePlay()) {
    engine::Ref<UIGroup> uiRef(ui);
    group->onSplitGold = [uiRef](int from, int to, int step, int count) {
      // The callback receives step before count, while SetSplitGold takes count before step, so
      // the last two change places: (0, 100, 10, 5) is passed on as (0, 100, 5, 10).
      if (uiRef) uiRef->SetSplitGold(from, to, count, step);
    };
  }
  WireStartScreen();
  SetBtnsArenaEvent();
  ShowTapPlayNew();
  // No banner service answers in development: fit the layout to the stand-in's banner now.
  if (engine::Application::isDevelopment()) UpdateWhiteBannerSize();
}

// Translates game events into screen updates. The start-screen and arena events are tried first,
// and one handled there does not reach the chain below. Without a UI the event is ignored.
void UIController::OnEventRaise(std::string_view gameEvent, const EventParam& param) {
  UIGroup* ui = UI();
  if (!ui) return;
  if (OnStartAndArenaEvent(gameEvent)) return;
  if (gameEvent == GP::NEW_GAME) {
    OnNewGame();
    // The rating question comes after OnNewGame, so the screen is already prepared for the level
    // when the prompt opens.
    if (GroupPopup* popups = ui->GetGroupPopup(); popups && popups->GetPopupRating())
      popups->GetPopupRating()->CheckShow();
  } else if (gameEvent == GP::CAMERA_NEW_GAME) {
    ShowTapPlayNew();
  } else if (gameEvent == GP::READY_ALLY_AIM) {
    OnReadyAllyAim();
  } else if (gameEvent == GP::ALLY_SHIP_SHOOT) {
    ui->HidePlay();
  } else if (gameEvent == GP::ON_CREATE_ENEMIES_DONE || gameEvent == GP::ON_CREATE_ALLY_DONE) {
    // An event without an int as its first parameter leaves the bars untouched. The same pair of
    // events serves both sides, and the comparison below tells the ally from the enemies.
    const auto hp = EventParam::Get<int>(param.p0);
    if (HealthBarUI* bars = ui->healthBarUI.Get(); bars && hp)
      bars->InitHealthBar(gameEvent == GP::ON_CREATE_ALLY_DONE, *hp);
  } else if (gameEvent == GP::ON_UPDATE_HP_BAR) {
    const auto info = EventParam::Get<HealthBarUIInfo>(param.p0);
    if (HealthBarUI* bars = ui->healthBarUI.Get(); bars && info) bars->UpdateHealthBar(*info);
  } else if (gameEvent == GP::GAMEOVER) {
    const Tarsk::Game* game = Game();
    if (game) ui->ShowGameOver(game->goldCollect, game->isWinLevel, GetPercentageHP(game->isWinLevel));
  } else if (gameEvent == GP::SLOT_MACHINE_DONE) {
    if (const Tarsk::Game* game = Game()) ui->SetTempReward(game->goldCollect);
    // The game-over buttons are enabled here, once the slot machine has finished and the reward
    // has been written.
    if (GameOverGroup* group = ui->GetGameOverGroup()) group->SetActiveButtonSet(true);
  } else if (gameEvent == GP::UPDATE_GOLD) {
    if (const PlayerSecret* player = PlayerData()) ui->SetGold(player->gold.IntValue());
  } else if (gameEvent == GP::BUY_UPGRADE_CHOOSE_ONE_NORMAL ||
             gameEvent == GP::BUY_UPGRADE_CHOOSE_ONE_WITH_ADS) {
    // The event tells which of the popup's two offers was taken; its type and level count are then
    // applied without further payment.
    if (IPopupBuyCard* popup = PopupBuyCardOf()) {
      const UpgradeCardOffer offer =
          gameEvent == GP::BUY_UPGRADE_CHOOSE_ONE_NORMAL ? popup->NormalOffer() : popup->WatchAdsOffer();
      UpgradeDataChooseOne(offer.type, offer.levelAdd);
    }
  }
}

void UIController::OnNewGame() {
  UIGroup* ui = UI();
  const PlayerSecret* player = PlayerData();
  if (!ui || !player) return;
  // Answered by the UPDATE_GOLD branch of OnEventRaise, which writes the balance to the screen.
  EventController::RaiseEvent(GP::UPDATE_GOLD);
  ui->InitNewLevel();
  ui->SetLevel(player->levelGame);
  GamePlayGroup* group = GamePlay();
  // The bar is set only when a ship already exists; OnReadyAllyAim sets it again before the shot.
  if (PowerBar* bar = ui->powerBar.Get(); bar && group && group->ally) bar->SetMaxDamage(group->ally->damage);
  ui->HidePowerBar();
  ui->HidePlay();
  ui->HideGameOver();
  if (ui->textGoldCollect) ui->textGoldCollect->gameObject()->SetActive(false);
  if (ui->newTextGoldCollect) ui->newTextGoldCollect->gameObject()->SetActive(false);
}

// Brings back the start screen and chooses how the level is started: by the new main UI's own
// button, by btnFight, or by a tap anywhere. Only one of these is prepared here for a given game
// setting.
void UIController::ShowTapPlayNew() {
  UIGroup* ui = UI();
  Tarsk::Game* game = Game();
  if (!ui || !game) return;
  game->ResetUpgradebyAds();
  ui->ShowStart();
  if (game->isHaveNewMainUI) return;  // the new start screen's own fight button starts the level
  engine::Ref<UIController> self(this);
  auto play = [self] {
    if (self) self->OnPlayClick();
  };
  if (game->isUseBtnFight) {
    Rewire(ui->btnFight.Get(), play);
    return;
  }
  ui->SetActiveScreenInput(true);
  // "TAP TO PLAY" is the whole screen, not a button: its tap clicks like one, and the prompt
  // the tap hides shows pressed while the finger stays down.
  ui->SetOnTapScreenInput([play] {
    if (SoundGroup* sound = Sound()) sound->PlayClick();
    const UIGroup* screen = UI();
    const engine::Button* prompt = screen ? screen->btnStartPlay.Get() : nullptr;
    PressEcho* pressed = screen ? screen->btnStartPlayPressed.Get() : nullptr;
    // The pressed look has to be decided before play(), because play() hides the start screen and
    // the prompt would no longer be active in the hierarchy.
    if (prompt && pressed && prompt->gameObject()->activeInHierarchy()) pressed->Show();
    play();
  });
}

// Starts the level from any of the start controls. The turn itself is begun by OnTapPlay; the rest
// changes the screen from the start view to the play view and takes the arena group away.
void UIController::OnPlayClick() {
  OnTapPlay();
  UIGroup* ui = UI();
  const Tarsk::Game* game = Game();
  if (!ui || !game) return;
  // In this mode the upgrades are offered here, before the first shot, and OnReadyAllyAim then
  // passes false for its first flag. The last argument is true only while the ally exists and has
  // not fired yet.
  if (game->isShowUpgradeBeforeTapToPlay) {
    const GamePlayGroup* group = GamePlay();
    const Ship* ally = group ? group->ally.Get() : nullptr;
    ui->ShowPlay(false, false, false, true, ally && ally->fireTurnCount == 0);
  }
  ui->SetOnTapScreenInput({});
  ui->HideStart();
  if (IArenaGroup* arena = ui->GetArenaGroup()) arena->SetActiveGroup(false);
}

void UIController::OnTapPlay() {
  if (UIGroup* ui = UI()) {
    // The tap handler is cleared before the turn is raised, so a second tap does not start another
    // one.
    ui->SetOnTapScreenInput({});
    ui->HideStart();
  }
  EventController::RaiseEvent(GP::START_NEW_TURN);
}

// Prepares the ally's turn: it refreshes the power bar, shows the controls that apply and arms the
// touch that opens the sniper view. It also runs after a side cannon is bought, so it must bear
// being repeated within a turn.
void UIController::OnReadyAllyAim() {
  UIGroup* ui = UI();
  GamePlayGroup* group = GamePlay();
  const Tarsk::Game* game = Game();
  if (!ui || !group || !game) return;
  Ship* ally = group->ally.Get();
  ui->SetActiveScreenInput(true);
  if (PowerBar* bar = ui->powerBar.Get(); bar && ally) bar->SetMaxDamage(ally->damage);
  int living = 0;
  // Counts the living enemies, because the choice arrows are useful only with more than one
  // target: of three ships with one sunk, two remain and the arrows may show; with one left they
  // do not.
  for (const auto& e : group->listEnemy) living += (e && e->IsAlive()) ? 1 : 0;
  const bool notFired = ally && ally->fireTurnCount == 0;
  ui->ShowPlay(notFired && !game->isShowUpgradeBeforeTapToPlay, ally && ally->skillDoubleShot->IsCanUse(),
               game->isHaveMultiShipArrowChooseShip && living > 1, true, notFired);
  // Every shot is aimed through the sniper view: the next touch starts it.
  if (ui->tapToShoot) ui->tapToShoot->SetActive(false);
  // The handler lives on the group's own screen input and goes with it, so a plain pointer
  // will do (and is kept inside the handler, without a heap block).
  UIGroup* uiRef = ui;
  ui->SetOnTapScreenInput([uiRef] {
    GamePlayGroup* g = GamePlay();
    Ship* a = g ? g->ally.Get() : nullptr;
    // A ship that may not fire ignores the touch, and the handler stays armed.
    if (!a || !a->IsCanFire()) return;
    // The sight fires this turn's shot: nothing else (the bot's direct shot) may fire it too.
    a->SetCanFire(false);
    // Input is switched off before the event is raised, so further touches do not request the zoom
    // again.
    uiRef->SetActiveScreenInput(false);
    uiRef->HidePlay();
    EventController::RaiseEvent(GP::ALLY_SNIPER_ZOOM_AIM);
  });
}

// Fires directly, without the sniper view. Once the handler from OnReadyAllyAim has taken the
// turn, IsCanFire is expected to refuse and this method does nothing.
void UIController::OnTapShoot() {
  GamePlayGroup* group = GamePlay();
  Ship* ally = group ? group->ally.Get() : nullptr;
  Tarsk::Game* game = Game();
  UIGroup* ui = UI();
  if (!ally || !ally->IsCanFire() || !game || !ui) return;
  ui->SetOnTapScreenInput({});
  EventController::RaiseEvent(GP::ALLY_SHIP_SHOOT);
  PowerBar* bar = ui->powerBar.Get();
  // Shows the damage for the current position of the power bar, which is the same value the text
  // effect below uses.
  if (bar) bar->ShowDamage(ally->GetPowerDamage(game->powerBarValue));
  game->ResetUpgradebyAds();
  if (game->isPowerText && bar) bar->ShowEffect(game->powerBarValue);
}

// Pays gold to the player, plays the coin effect and, if asked, ends the level. A collected 120
// with isX3 becomes 360; with 50 gold held before, the effect receives 360 and the total 410.
void UIController::GoldCollect(bool isX3, float goldCollect, bool isEndLevel) {
  UIGroup* ui = UI();
  PlayerSecret* player = PlayerData();
  const Tarsk::Game* game = Game();
  if (!ui || !player) return;
  const float amount = goldCollect * (isX3 ? 3.0f : 1.0f);
  if (isX3) ui->SetTempReward(static_cast<int>(amount));
  // Read before SetAdd, because the effect's total is built as this balance plus the amount; a
  // later reading would count the amount twice.
  const int before = player->gold.IntValue();
  player->gold.SetAdd(amount);
  ui->HideGameOver();
  if (EffectCoinClaim* effect = ui->effectCoinClaim.Get())
    effect->SpawnEffect(static_cast<std::int64_t>(amount), static_cast<std::int64_t>(amount) + before, [] {});
  // The arena gift passes false, so it is paid like any other reward but does not move the game to
  // another level.
  if (!isEndLevel) return;
  // A won level with the hybrid collection starts the new game first and then asks for the card to
  // be collected. All other endings go through END_LEVEL_ADS.
  if (game && game->isHaveHybridCollection && game->isWinLevel) {
    EventController::RaiseEvent(GP::NEW_GAME);
    EventController::RaiseEvent(GP::HYBRID_COLLECT_CARD);
  } else {
    EventController::RaiseEvent(GP::END_LEVEL_ADS);
  }
}

// Returns a fraction, not a number out of 100. After a win it is the ally's remaining share: 30 of
// 120 gives 0.25. After a loss it is what the enemies have left together: 40 and 20 of a total of
// 240 also give 0.25. A missing object or a maximum of zero gives 0.
float UIController::GetPercentageHP(bool isWin) const {
  const GamePlayGroup* group = GamePlay();
  const Tarsk::Game* game = Game();
  if (!group || !game) return 0.0f;
  if (isWin) {
    const Ship* ally = group->ally.Get();
    const HitPoint* hp = ally ? ally->hitPoint.Get() : nullptr;
    return hp && hp->maxHP > 0 ? static_cast<float>(hp->hp) / static_cast<float>(hp->maxHP) : 0.0f;
  }
  int left = 0;
  for (const auto& e : group->listEnemy)
    if (const Ship* s = e.Get(); s && s->hitPoint) left += s->hitPoint->hp;
  return game->enemyTotalMaxHp > 0 ? static_cast<float>(left) / static_cast<float>(game->enemyTotalMaxHp)
                                   : 0.0f;
}

// ---- the start screen's frame ---------------------------------------------------------------

void UIController::WireStartScreen() {
  UIGroup* ui = UI();
  GroupInitLevelNew* start = ui ? ui->GetGroupInitLevelNew() : nullptr;
  engine::Button* fight = start ? start->buttonFight.Get() : nullptr;
  // A screen without this button is left alone; ShowTapPlayNew prepares the other ways to start.
  if (!fight) return;
  engine::Ref<UIController> self(this);
  Rewire(fight, [self] {
    if (self) self->OnPlayClick();
  });
}

// Returns true when the event was handled, which makes OnEventRaise stop. An event added to this
// chain is therefore no longer seen by the branches there.
bool UIController::OnStartAndArenaEvent(std::string_view gameEvent) {
  if (gameEvent == GP::CHEAT_RESET_LEVEL) {
    CheatResetLevel();
  } else if (gameEvent == GP::NEW_GAME_AFTER_ARENA) {
    OnWinArena();
  } else if (gameEvent == GP::ON_COUNTDOWN_ARENA_DONE) {
    OnArenaCountdownDone();
  } else if (gameEvent == EventList::Service::INIT_AD_DONE) {
    UpdateWhiteBannerSize();
  } else {
    return false;
  }
  return true;
}

// Converts the banner's height from screen pixels to canvas units and makes room for it. A banner
// of 150 on a screen 2400 high with a reference height of 1920 becomes 150 * 0.8 = 120.
void UIController::UpdateWhiteBannerSize() {
  engine::Log::Warning("UpdateWhiteBannerSize");
  UIGroup* ui = UI();
  auto* services = Controllers::Get<ServicesController>();
  const auto ads = services ? services->Ads() : nullptr;
  if (!ui || !ads) return;
  // The window has no cut-outs: the safe area reaches the bottom edge.
  constexpr float kSafeAreaBottom = 0.0f;
  const float bannerHeight = kSafeAreaBottom + ads->GetBannerHeight();
  engine::Log::Infof("bannerHeight: {}", bannerHeight);
  const int screenHeight = engine::Screen::height();
  engine::Log::Infof("screen height: {}", screenHeight);
  const engine::CanvasScaler* scaler = ui->canvasScaler.Get();
  // Without a scaler the reference equals the screen height, so the factor is 1 and the height
  // stays as it is.
  const float refHeight = scaler ? scaler->referenceResolution.y : static_cast<float>(screenHeight);
  engine::Log::Infof("canvasScaler ref height: {}", refHeight);
  const float scaled = bannerHeight * (refHeight / static_cast<float>(screenHeight));
  engine::Log::Infof("scaleBannerHeight: {}", scaled);
  // The offset is the scaled height less 50, held between 50 and 150: 120 gives 70, 80 gives 50
  // and 250 gives 150. The start screen below receives the scaled height without these limits.
  if (engine::RectTransform* reserved = ui->bottomAds.Get())
    reserved->SetAnchoredY(std::clamp(scaled - 50.0f, 50.0f, 150.0f));
  if (GroupInitLevelNew* start = ui->GetGroupInitLevelNew()) start->SetBannerAdsSize(scaled);
}

void UIController::CheatResetLevel() {
  // The result screen is closed without collecting its gold.
  if (UIGroup* ui = UI()) ui->HideGameOver();
  EventController::RaiseEvent(GP::NEW_GAME);
}

// ---- the arena ------------------------------------------------------------------------------

void UIController::SetBtnsArenaEvent() {
  UIGroup* ui = UI();
  IArenaGroup* arena = ui ? ui->GetArenaGroup() : nullptr;
  if (!arena) return;
  engine::Ref<UIController> self(this);
  // The arena group is searched for at each click, so the handlers keep no pointer to it.
  auto arenaOf = [] {
    UIGroup* u = UI();
    return u ? u->GetArenaGroup() : nullptr;
  };
  const IArenaGroup::Buttons buttons = arena->GetButtons();
  Rewire(buttons.arena, [arenaOf] {
    if (IArenaGroup* a = arenaOf()) a->ShowPopup(true);
  });
  Rewire(buttons.arenaBack, [self, arenaOf] {
    if (!self) return;
    self->SetActiveArena(false);
    if (IArenaGroup* a = arenaOf()) a->HideHome();
    // The ship id is cleared before NEW_GAME is raised, so listeners no longer find an arena
    // opponent selected.
    if (Tarsk::Game* game = Game()) game->arenaShipId = -1;
    EventController::RaiseEvent(GP::NEW_GAME);
  });
  Rewire(buttons.popupClose, [arenaOf] {
    if (IArenaGroup* a = arenaOf()) a->HidePopup();
  });
  for (const auto& [id, battle] : buttons.battles) {
    // The id is copied into the handler, because the list of buttons ends with this method.
    Rewire(battle, [self, arenaOf, id = id] {
      Tarsk::Game* game = Game();
      PlayerSecret* player = PlayerData();
      if (!self || !game || !player || !player->arenaData) return;
      const auto& ships = player->arenaData->ships;
      // The id is an index into the player's ships: with three of them, 0 to 2 are accepted, while
      // -1 and 3 do nothing.
      if (id < 0 || id >= static_cast<int>(ships.size())) return;
      // Selected before NEW_GAME, so the new game already finds its opponent.
      game->arenaShipId = id;
      if (IArenaGroup* a = arenaOf()) a->ShowHome(ships[static_cast<size_t>(id)]);
      EventController::RaiseEvent(GP::NEW_GAME);
      self->SetActiveArena(true);
    });
  }
  arena->BindNameInput();
  Rewire(buttons.refresh, [arenaOf] {
    auto* services = Controllers::Get<ServicesController>();
    if (!services) return;
    services->ShowRewardAds(
        [arenaOf] {
          // The opponents are replaced only when the reward arrives, and the popup is shown
          // afterwards, over the new list.
          if (PlayerSecret* player = PlayerData()) player->ResetShipArena();
          if (IArenaGroup* a = arenaOf()) a->ShowPopup(true);
        },
        {}, true);
  });
  Rewire(buttons.gift, [self] {
    // The gift waits during its animation, so it runs as a routine started on this controller.
    if (self) self->StartRoutine(self->OnArenaGiftClick());
  });
}

void UIController::SetActiveArena(bool inArena) {
  UIGroup* ui = UI();
  if (!ui) return;
  if (ui->textLevel) ui->textLevel->gameObject()->SetActive(!inArena);
  if (IArenaGroup* arena = ui->GetArenaGroup()) {
    // The popup closes both on entering and on leaving, so a caller that wants it open must show
    // it after this call.
    arena->HidePopup();
    arena->SetInArena(inArena);
  }
}

void UIController::OnWinArena() {
  SetActiveArena(false);
  UIGroup* ui = UI();
  IArenaGroup* arena = ui ? ui->GetArenaGroup() : nullptr;
  if (arena) arena->HideHome();
  if (Tarsk::Game* game = Game()) game->arenaShipId = -1;
  // Follows SetActiveArena, which would otherwise close the popup again.
  if (arena) arena->ShowPopup(true);
  EventController::RaiseEvent(GP::NEW_GAME);
}

void UIController::OnArenaCountdownDone() {
  // The arena data is renewed before the popup is shown, so it does not open on the finished
  // period.
  if (PlayerSecret* player = PlayerData()) player->ResetArena();
  UIGroup* ui = UI();
  if (IArenaGroup* arena = ui ? ui->GetArenaGroup() : nullptr) arena->ShowPopup(false);
}

namespace {
bool CanOpenArenaGift() {
  const PlayerSecret* player = BaseController::PlayerData();
  return player && player->arenaData && player->arenaData->CanOpen();
}
}  // namespace

// Opens the arena gift: it checks the claim, plays the animation, waits half a second, checks
// again and pays. The wait lets other code run, so nothing read before it is relied on afterwards.
engine::Routine UIController::OnArenaGiftClick() {
  if (!CanOpenArenaGift()) co_return;
  if (UIGroup* ui = UI())
    if (IArenaGroup* arena = ui->GetArenaGroup()) arena->PlayGiftOpen();
  co_await engine::WaitSeconds{0.5f};
  // A second press while the gift opened has already been paid.
  if (!CanOpenArenaGift()) co_return;
  // Needs no null test: CanOpenArenaGift has just confirmed the player and the arena data, and
  // there is no wait in between.
  PlayerSecret* player = PlayerData();
  // The gift follows the price of the next card: with 4 bought, the price of the fifth is taken.
  // If that is 200, the gift is 5 * 200 = 1000 gold.
  const auto price = static_cast<std::int32_t>(
      FormulaController::CardCollectionPrice(static_cast<std::int64_t>(player->numberCardShipBuy) + 1));
  // Reset before the payment, so another press that is still waiting fails its second check.
  player->arenaData->ResetWinCount();
  GoldCollect(false, 5.0f * static_cast<float>(price), false);
  if (UIGroup* ui = UI())
    if (IArenaGroup* arena = ui->GetArenaGroup()) arena->ShowPopup(false);
}

}  // namespace Tarsk
