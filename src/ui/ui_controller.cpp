#include "ui/ui_controller.hpp"

#include <cmath>

#include "battle/game_play_group.hpp"
#include "battle/health_bar_ui_info.hpp"
#include "data/config/game_config.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "platform/core/game_object.hpp"
#include "services/services_controller.hpp"
#include "services/tracking_event/show_reward_ad_x_money.hpp"
#include "ui/game_over_group.hpp"
#include "ui/ui_group.hpp"

namespace Tarsk {

using GP = EventList::GamePlay;

void UIController::BehaviourAwake() {
  UIGroup* ui = UI();
  const GameConfig* config = Config();
  if (!ui) return;
  for (GameOverGroup* group : {ui->gameOverGroup.Get(), ui->newGameOverGroup.Get()})
    if (group && config) group->OnInit(config->gameOverTextConfig.textNormal);
  const Tarsk::Game* game = Game();
  if (GameOverGroup* active = ui->GetGameOverGroup()) active->SetupUIGameOver(game && game->isHaveRewardx3Gameover);
}

void UIController::WireGameOverButtons(GameOverGroup* group) {
  if (!group) return;
  engine::Ref<UIController> self(this);
  auto collect = [self] {
    if (self)
      if (const Tarsk::Game* game = Game()) self->GoldCollect(false, static_cast<float>(game->goldCollect), true);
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
      services->ShowRewardAds(
          [self] {
            auto* s = Controllers::Get<ServicesController>();
            if (s) s->PushEvent(TrackingEvent::ShowRewardAdXMoney{});
            if (self)
              if (const Tarsk::Game* game = Game()) self->GoldCollect(true, static_cast<float>(game->goldCollect), true);
          },
          {}, true);
    });
  }
}

void UIController::BehaviourStart() {
  UIGroup* ui = UI();
  if (!ui) return;
  WireGameOverButtons(ui->gameOverGroup.Get());
  WireGameOverButtons(ui->newGameOverGroup.Get());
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
      if (uiRef) uiRef->SetSplitGold(from, to, count, step);
    };
  }
  ShowTapPlayNew();
}

void UIController::OnEventRaise(std::string_view gameEvent, const EventParam& param) {
  UIGroup* ui = UI();
  if (!ui) return;
  if (gameEvent == GP::NEW_GAME) {
    OnNewGame();
  } else if (gameEvent == GP::CAMERA_NEW_GAME) {
    ShowTapPlayNew();
  } else if (gameEvent == GP::READY_ALLY_AIM) {
    OnReadyAllyAim();
  } else if (gameEvent == GP::ALLY_SHIP_SHOOT) {
    ui->HidePlay();
  } else if (gameEvent == GP::ON_CREATE_ENEMIES_DONE || gameEvent == GP::ON_CREATE_ALLY_DONE) {
    const auto hp = EventParam::Get<int>(param.p0);
    if (HealthBarUI* bars = ui->healthBarUI.Get(); bars && hp) bars->InitHealthBar(gameEvent == GP::ON_CREATE_ALLY_DONE, *hp);
  } else if (gameEvent == GP::ON_UPDATE_HP_BAR) {
    const auto info = EventParam::Get<HealthBarUIInfo>(param.p0);
    if (HealthBarUI* bars = ui->healthBarUI.Get(); bars && info) bars->UpdateHealthBar(*info);
  } else if (gameEvent == GP::GAMEOVER) {
    const Tarsk::Game* game = Game();
    if (game) ui->ShowGameOver(game->goldCollect, game->isWinLevel, GetPercentageHP(game->isWinLevel));
  } else if (gameEvent == GP::SLOT_MACHINE_DONE) {
    if (const Tarsk::Game* game = Game()) ui->SetTempReward(game->goldCollect);
    if (GameOverGroup* group = ui->GetGameOverGroup()) group->SetActiveButtonSet(true);
  } else if (gameEvent == GP::UPDATE_GOLD) {
    if (const PlayerSecret* player = PlayerData()) ui->SetGold(player->gold.IntValue());
  }
}

void UIController::OnNewGame() {
  UIGroup* ui = UI();
  const PlayerSecret* player = PlayerData();
  if (!ui || !player) return;
  EventController::RaiseEvent(GP::UPDATE_GOLD);
  ui->InitNewLevel();
  ui->SetLevel(player->levelGame);
  GamePlayGroup* group = GamePlay();
  if (PowerBar* bar = ui->powerBar.Get(); bar && group && group->ally) bar->SetMaxDamage(group->ally->damage);
  ui->HidePowerBar();
  ui->HidePlay();
  ui->HideGameOver();
  if (ui->textGoldCollect) ui->textGoldCollect->gameObject()->SetActive(false);
  if (ui->newTextGoldCollect) ui->newTextGoldCollect->gameObject()->SetActive(false);
}

void UIController::ShowTapPlayNew() {
  UIGroup* ui = UI();
  Tarsk::Game* game = Game();
  if (!ui || !game) return;
  game->ResetUpgradebyAds();
  ui->ShowStart();
  ui->SetActiveScreenInput(true);
  engine::Ref<UIController> self(this);
  ui->SetOnTapScreenInput([self] {
    if (self) self->OnPlayClick();
  });
}

void UIController::OnPlayClick() {
  OnTapPlay();
  if (UIGroup* ui = UI()) {
    ui->SetOnTapScreenInput({});
    ui->HideStart();
  }
}

void UIController::OnTapPlay() {
  if (UIGroup* ui = UI()) {
    ui->SetOnTapScreenInput({});
    ui->HideStart();
  }
  EventController::RaiseEvent(GP::START_NEW_TURN);
}

void UIController::OnReadyAllyAim() {
  UIGroup* ui = UI();
  GamePlayGroup* group = GamePlay();
  const Tarsk::Game* game = Game();
  if (!ui || !group || !game) return;
  Ship* ally = group->ally.Get();
  ui->SetActiveScreenInput(true);
  if (PowerBar* bar = ui->powerBar.Get(); bar && ally) bar->SetMaxDamage(ally->damage);
  int living = 0;
  for (const auto& e : group->listEnemy) living += (e && e->IsAlive()) ? 1 : 0;
  const bool notFired = ally && ally->fireTurnCount == 0;
  ui->ShowPlay(game->isHaveMultiShipArrowChooseShip && living > 1, true, notFired);
  // Every shot is aimed through the sniper view: the next touch starts it.
  if (ui->tapToShoot) ui->tapToShoot->SetActive(false);
  engine::Ref<UIGroup> uiRef(ui);
  ui->SetOnTapScreenInput([uiRef] {
    GamePlayGroup* g = GamePlay();
    const Ship* a = g ? g->ally.Get() : nullptr;
    if (!uiRef || !a || !a->IsCanFire()) return;
    uiRef->SetActiveScreenInput(false);
    uiRef->HidePlay();
    EventController::RaiseEvent(GP::ALLY_SNIPER_ZOOM_AIM);
  });
}

void UIController::OnTapShoot() {
  GamePlayGroup* group = GamePlay();
  Ship* ally = group ? group->ally.Get() : nullptr;
  Tarsk::Game* game = Game();
  UIGroup* ui = UI();
  if (!ally || !ally->IsCanFire() || !game || !ui) return;
  ui->SetOnTapScreenInput({});
  EventController::RaiseEvent(GP::ALLY_SHIP_SHOOT);
  PowerBar* bar = ui->powerBar.Get();
  if (bar) bar->ShowDamage(ally->GetPowerDamage(game->powerBarValue));
  game->ResetUpgradebyAds();
  if (game->isPowerText && bar) bar->ShowEffect(game->powerBarValue);
}

void UIController::GoldCollect(bool isX3, float goldCollect, bool isEndLevel) {
  UIGroup* ui = UI();
  PlayerSecret* player = PlayerData();
  const Tarsk::Game* game = Game();
  if (!ui || !player) return;
  const float amount = goldCollect * (isX3 ? 3.0f : 1.0f);
  if (isX3) ui->SetTempReward(static_cast<int>(amount));
  const int before = player->gold.IntValue();
  player->gold.SetAdd(amount);
  ui->HideGameOver();
  if (EffectCoinClaim* effect = ui->effectCoinClaim.Get())
    effect->SpawnEffect(static_cast<std::int64_t>(amount), static_cast<std::int64_t>(amount) + before, [] {});
  if (!isEndLevel) return;
  if (game && game->isHaveHybridCollection && game->isWinLevel) {
    EventController::RaiseEvent(GP::NEW_GAME);
    EventController::RaiseEvent(GP::HYBRID_COLLECT_CARD);
  } else {
    EventController::RaiseEvent(GP::END_LEVEL_ADS);
  }
}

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
  return game->enemyTotalMaxHp > 0 ? static_cast<float>(left) / static_cast<float>(game->enemyTotalMaxHp) : 0.0f;
}

}  // namespace Tarsk
