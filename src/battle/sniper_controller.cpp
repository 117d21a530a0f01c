/*
 * Drives one aimed shot of the ally from the battle events and the pointer. BehaviourStart
 * configures the sight, ALLY_SNIPER_START_AIM binds it to both ships and sets isControlDrag, and
 * BehaviourUpdate then moves it each frame until the button is released. The release leads to
 * FinishShot, at once on the next update or after a freeze, which passes the miss result to the
 * cannon and raises ALLY_SNIPER_END_AIM. NEW_GAME cancels whatever part of this is still under
 * way.
 */
#include "battle/sniper_controller.hpp"

#include "battle/game_play_group.hpp"
#include "data/config/game_config.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/tween/tweens.hpp"

namespace Tarsk {

using GP = EventList::GamePlay;

AimSniper* SniperController::GetAimSniper() const {
  GamePlayGroup* group = GamePlay();
  return group ? group->aimSniper.Get() : nullptr;
}

void SniperController::Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

void SniperController::BehaviourStart() {
  AimSniper* aim = GetAimSniper();
  if (!aim) return;
  // Applied before the sight's values are copied into Game below, so Game receives the configured
  // ones.
  if (const GameConfig* config = Config()) aim->ApplyConfig(config->sniperConfig);
  aim->CreatInitTransform();
  if (GamePlayGroup* group = GamePlay())
    if (CameraData* input = group->cameraSniperInput.Get()) aim->inputCamera = input->component;
  if (Tarsk::Game* game = Game()) {
    game->aimDragScale = aim->dragScale;
    game->aimDragSpeed = aim->dragSpeed;
    game->aimShakeSpeed = aim->shakeSpeed;
    game->aimShakeChangeTime = aim->shakeChangeTime;
    game->aimDamageScale = aim->damageDistScale;
    game->aimSideSpeed = aim->dragSpeedOnSide;
  }
  // The callback is stored in the sight, so it holds a checked reference and does nothing once
  // this controller is gone.
  engine::Ref<SniperController> self(this);
  aim->onStartDrag = [self] {
    if (!self) return;
    Show(self->textTapHoldToAim, false);
    Show(self->textUntapToFire, true);
  };
}

void SniperController::ReturnReticle(AimSniper& aim) {
  const Tarsk::Game* game = Game();
  GamePlayGroup* group = GamePlay();
  // The sight moves under the group only with isEnemyRealTimeReload set; otherwise it keeps its
  // current parent.
  if (game && game->isEnemyRealTimeReload && group) aim.transform()->SetParent(group->transform(), true);
}

void SniperController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
  AimSniper* aim = GetAimSniper();
  if (!aim) return;
  GamePlayGroup* group = GamePlay();
  if (gameEvent == GP::NEW_GAME) {
    // A level left in the middle of a turn (the replay button) takes its hints with it.
    Show(textDragToAim, false);
    Show(textTapHoldToAim, false);
    Show(textUntapToFire, false);
    // A shot released in the old level may still be waiting on the freeze tween or on the flag;
    // both are cleared so that it can't finish in the new one.
    m_FreezeTween.Kill();
    m_PendingRelease = false;
    aim->ApplyAim();
    aim->isControlDrag = false;
    group->SetActiveSniperTarget(false);
    ReturnReticle(*aim);
  } else if (gameEvent == GP::READY_ALLY_AIM) {
    Show(textDragToAim, true);
    Show(textTapHoldToAim, true);
  } else if (gameEvent == GP::ALLY_SNIPER_ZOOM_AIM) {
    Show(textTapHoldToAim, true);
    Show(textDragToAim, false);
  } else if (gameEvent == GP::ALLY_SNIPER_START_AIM) {
    Ship* ally = group ? group->ally.Get() : nullptr;
    Ship* enemy = group ? group->enemy.Get() : nullptr;
    if (!ally || !enemy) return;
    group->SetActiveSniperTarget(true);
    if (HitPoint* hp = ally->hitPoint.Get()) hp->ShowHpBar(true);
    // Clears the previous shot's result; FinishShot writes the new one.
    if (Cannon* cannon = ally->cannon.Get()) cannon->isMissShot = false;
    if (const Tarsk::Game* game = Game()) aim->ApplyGameSetting(*game);
    aim->SetTransformInit();
    aim->isControlDrag = true;
    aim->isTapHold = false;
    aim->allyShip = ally;
    if (ShipSniper* sniper = enemy->sniper.Get()) sniper->SetNewMaxDamageTarget();
    aim->transform()->set_rotation(engine::LookRotation(enemy->transform()->forward()));
    aim->SetTargetEnemy(enemy);
    if (group) group->SetSniperParent(ally->cannon ? ally->cannon->transform() : ally->transform());
    ally->ShowTankHead(false);
  } else if (gameEvent == GP::CHANGE_TARGET_ENEMY) {
    if (group) aim->SetTargetEnemy(group->enemy.Get());
  } else if (gameEvent == GP::ALLY_SHIP_SHOOT) {
    // A direct shot skips the sight, whose steps would have taken the aiming hints away.
    Show(textDragToAim, false);
    Show(textTapHoldToAim, false);
    Show(textUntapToFire, false);
  }
}

void SniperController::BehaviourUpdate(float deltaTime) {
  // Handled before the isControlDrag test, because the release has already cleared that flag and
  // the early return below would swallow the shot.
  if (m_PendingRelease) {
    m_PendingRelease = false;
    FinishShot();
  }
  AimSniper* aim = GetAimSniper();
  if (!aim || !aim->isControlDrag) return;
  const Ship* ally = aim->allyShip.Get();
  if (!ally || !ally->IsAlive()) {
    // Losing the ally ends the aim without FinishShot, so no ALLY_SNIPER_END_AIM is raised for it.
    aim->isControlDrag = false;
    return;
  }
  aim->UpdatePosition(deltaTime);
  aim->ShowDamage();
  if (GamePlayGroup* group = GamePlay())
    if (const CameraData* target = group->cameraSniperTarget.Get())
      aim->transform()->set_rotation(engine::LookRotation(target->transform()->forward()));

  // Past this point the code runs once per aim: clearing isControlDrag stops later updates above.
  // With isTestDrag set, a release leaves the aim running.
  if (!engine::Input::GetMouseButtonUp(0) || aim->isTestDrag) return;
  aim->isTapHold = false;
  aim->isControlDrag = false;
  if (aim->isMiss) aim->CalculateMissPos();
  Show(textTapHoldToAim, false);
  Show(textUntapToFire, false);
  const Tarsk::Game* game = Game();
  const float freeze = game ? game->aimShootFreezeTime : 0.0f;
  // With a freeze of 0 the flag lets the next update call FinishShot; with 0.5 the delayed call
  // does so half a second later.
  if (freeze <= 0.0f) {
    m_PendingRelease = true;  // the shot goes on the next update
    return;
  }
  engine::Ref<SniperController> self(this);
  // Kept in a member so that NEW_GAME can kill it while the freeze runs.
  m_FreezeTween = engine::tween::DelayedCall(freeze, [self] {
                    if (self) self->FinishShot();
                  }).SetLink(engine::Ref<engine::Object>(gameObject()));
}

void SniperController::FinishShot() {
  AimSniper* aim = GetAimSniper();
  if (!aim) return;
  Ship* ally = aim->allyShip.Get();
  // The cannon gets the result before ALLY_SNIPER_END_AIM is raised, so its listeners find
  // isMissShot up to date.
  if (ally)
    if (Cannon* cannon = ally->cannon.Get()) cannon->isMissShot = aim->isMiss;
  if (const Ship* enemy = aim->enemyShip.Get())
    if (ShipSniper* sniper = enemy->sniper.Get()) sniper->HideAimTarget();
  if (GamePlayGroup* group = GamePlay()) group->SetActiveSniperTarget(false);
  ReturnReticle(*aim);
  Tarsk::Game* game = Game();
  if (game) game->ResetUpgradebyAds();
  PowerBar* bar = powerBar.Get();
  // Falls back to a lookup when no screen has wired the power bar.
  if (!bar) bar = SingleFind<PowerBar>();
  if (game && game->isPowerText && bar) bar->ShowEffect(game->powerBarValue);
  // Raised last, once the markers are handed back and the sniper target is switched off.
  EventController::RaiseEvent(GP::ALLY_SNIPER_END_AIM);
}

}  // namespace Tarsk
