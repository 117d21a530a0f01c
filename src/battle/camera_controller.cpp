/*
 * Turns battle events into camera moves. OnEventRaise picks the move, which looks up the group,
 * camera and ships afresh, gives up quietly when one it needs is absent, and leaves the motion to
 * CameraData. Completion callbacks carry the turn forward: the cannon move ends by raising
 * READY_ALLY_AIM, and the sniper zoom-out ends by raising ALLY_SHIP_SHOOT, which this listener
 * also handles by going to the bullet view.
 */
#include "battle/camera_controller.hpp"

#include "battle/game_play_group.hpp"
#include "data/config/game_config.hpp"
#include "data/exact_number.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "platform/core/game_object.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tweens.hpp"

namespace Tarsk {

using GP = EventList::GamePlay;
namespace tw = engine::tween;

// Stretches the moves to the cannon, sniper and bullet views. The new-game, wait and win moves use
// fixed times, since the delayed calls beside the last two count the same seconds.
float CameraController::CameraMove() {
  const GameConfig* config = Config();
  return config ? config->designTweenScale.cameraMove : 1.0f;
}

void CameraController::OnEventRaise(std::string_view gameEvent, const EventParam& param) {
  if (gameEvent == GP::NEW_GAME) {
    // Raised before anything else, so a win call still pending from the level before finds another
    // number and drops out.
    ++m_Level;
    MoveCameraToNewGame();
  } else if (gameEvent == GP::START_NEW_TURN) {
    const auto time = EventParam::Get<float>(param.p0);
    MoveCameraToCannon(time ? *time : 1.5f, false);
  } else if (gameEvent == GP::ALLY_NEW_SHIP_DONE) {
    MoveCameraToCannon(1.0f, false);
  } else if (gameEvent == GP::CAMERA_CANNON_STREAK) {
    MoveCameraToCannon(1.5f, true);
  } else if (gameEvent == GP::ALLY_SNIPER_ZOOM_AIM) {
    // The zoom and the move run side by side: one tween has the camera component as its target and
    // the other the transform, so the kill that starts a pose move is not aimed at the zoom.
    SniperZoomInCamera();
    MoveCameraToAimSniper(0.3f);
  } else if (gameEvent == GP::ALLY_SNIPER_END_AIM) {
    if (GamePlayGroup* group = GamePlay())
      if (CameraData* cam = group->mainCamera.Get()) cam->SetActiveAimConstraint(false);
    SniperEndAimCamera();
  } else if (gameEvent == GP::ALLY_SHIP_SHOOT) {
    MoveCameraToBullet();
  } else if (gameEvent == GP::CAMERA_ENEMY_SHIP) {
    MoveCameraToWaitEnemy();
  } else if (gameEvent == GP::ENEMY_SHIP_DEAD) {
    MoveCameraToWinPos();
  } else {
    return;  // the last handled name stays for inspection
  }
  gameEventDebug.assign(gameEvent);  // into the room it has
}

void CameraController::MoveCameraToNewGame() {
  GamePlayGroup* group = GamePlay();
  CameraData* cam = group ? group->mainCamera.Get() : nullptr;
  if (!cam) return;
  cam->SetActiveAimConstraint(false);
  cam->SetZoom(1.0f, 0.3f, {});
  // When the camera already stands at its saved position, the callback runs at once, so
  // CAMERA_NEW_GAME can be raised while NEW_GAME is still being handled.
  cam->MoveToInitTransform(1.0f, [] { EventController::RaiseEvent(GP::CAMERA_NEW_GAME); });
}

void CameraController::MoveCameraToCannon(float time, bool isOnStreak) {
  GamePlayGroup* group = GamePlay();
  CameraData* cam = group ? group->mainCamera.Get() : nullptr;
  Ship* ally = group ? group->ally.Get() : nullptr;
  if (!cam || !ally) return;
  ally->LookAtShip(group->enemy.Get());
  engine::Ref<GamePlayGroup> g(group);
  // The ships are read again on arrival, because either may have changed during the move. A streak
  // fires the side cannons and raises no READY_ALLY_AIM. If another pose move cuts this one short,
  // neither happens.
  cam->MoveCameraToParent(ally->cannonCameraObj.Get(), CameraMove() * time, [g, isOnStreak] {
    if (!isOnStreak) {
      EventController::RaiseEvent(GP::READY_ALLY_AIM);
      return;
    }
    if (!g) return;
    Ship* a = g->ally.Get();
    const Ship* e = g->enemy.Get();
    if (a && a->IsHaveSideCannons() && e && e->IsAlive()) a->StartFireSideCannon(1, 1, 0.0f);
  });
}

void CameraController::SniperZoomInCamera() {
  GamePlayGroup* group = GamePlay();
  if (!group) return;
  Ship* ally = group->ally.Get();
  Ship* enemy = group->enemy.Get();
  CameraData* cam = group->mainCamera.Get();
  if (!ally || !enemy || !cam) return;
  const float d = glm::length(enemy->transform()->position() - ally->transform()->position());
  // Field of view shrinks as distance grows, so the enemy keeps about the same size: at 463.3
  // units the zoom is 0.5, at 231.65 it is 1. Ships in almost the same place get 1 instead of a
  // division by nearly zero.
  const float zoom = d > 1e-3f ? kSniperZoomDistance / d : 1.0f;
  if (CameraData* target = group->cameraSniperTarget.Get()) target->SetScaleFOV(zoom);
  AimSniper* aim = group->aimSniper.Get();
  if (aim) {
    aim->transform()->set_rotation(engine::LookRotation(enemy->transform()->forward()));
    aim->SetTargetEnemy(enemy);
    cam->SetAimConstraint(aim->transform());
    aim->DoScaleNewAim(0.3f);
  }
  engine::Ref<CameraData> camRef(cam);
  engine::Ref<AimSniper> aimRef(aim);
  // The main camera goes to a third of the target camera's zoom: with a base of 90 degrees and a
  // zoom of 0.5, the target camera shows 45 degrees and this one ends at 15.
  cam->SetZoom(zoom / 3.0f, 0.3f, [camRef, aimRef] {
    // Applied again so that the constraint is on when aiming starts, even if something switched it
    // off during the zoom. The event is raised whether or not there is an aim object.
    if (camRef && aimRef) camRef->SetAimConstraint(aimRef->transform());
    EventController::RaiseEvent(GP::ALLY_SNIPER_START_AIM);
  });
}

void CameraController::MoveCameraToAimSniper(float time) {
  GamePlayGroup* group = GamePlay();
  if (!group) return;
  Ship* ally = group->ally.Get();
  CameraData* cam = group->mainCamera.Get();
  if (!ally || !cam) return;
  ally->LookAtShip(group->enemy.Get());
  const Cannon* cannon = ally->cannon.Get();
  cam->MoveCameraToParent(cannon ? cannon->cameraSniperPos.Get() : ally->cannonCameraObj.Get(),
                          CameraMove() * time, {});
}

void CameraController::SniperEndAimCamera() {
  GamePlayGroup* group = GamePlay();
  if (!group) return;
  if (Ship* ally = group->ally.Get()) ally->ShowTankHead(true);
  CameraData* cam = group->mainCamera.Get();
  if (!cam) return;
  // The shot waits for the zoom to return to the base. Without a camera component SetZoom calls
  // back at once, so the turn still goes on.
  cam->SetZoom(1.0f, 0.5f, [] { EventController::RaiseEvent(GP::ALLY_SHIP_SHOOT); });
}

void CameraController::MoveCameraToBullet() {
  GamePlayGroup* group = GamePlay();
  Ship* ally = group ? group->ally.Get() : nullptr;
  CameraData* cam = group ? group->mainCamera.Get() : nullptr;
  if (!ally || !cam) return;
  cam->MoveCameraToParent(ally->bulletCameraObj.Get(), CameraMove() * 0.3f, {});
}

void CameraController::MoveCameraToWaitEnemy() {
  engine::Log::Info("Move cam to wait enemy");
  GamePlayGroup* group = GamePlay();
  Ship* ally = group ? group->ally.Get() : nullptr;
  CameraData* cam = group ? group->mainCamera.Get() : nullptr;
  if (!ally || !cam) return;
  // The shot has just landed where the camera looks: it stays on the hit (or the splash) for a
  // moment before it turns, and still stands at the view when the move's 1.5 s are up.
  cam->MoveCameraTo(ally->waitEnemyCameraObj.Get(), 1.5f, {}, kHoldOnLanding);
  engine::Ref<GamePlayGroup> g(group);
  // The side cannons answer the enemy the camera waits on. When that enemy has just sunk, the
  // battle flow ends the turn itself and the next enemy is no one to fire at: a volley at it
  // would end the turn a second time and the enemies would fire twice.
  engine::Ref<Ship> waitedOn(group->enemy.Get());
  // One second falls inside the move: the camera has left the hit 0.4 s before and arrives 0.5 s
  // later.
  tw::DelayedCall(1.0f, [g, waitedOn] {
    if (!g) return;
    Ship* a = g->ally.Get();
    const Ship* e = g->enemy.Get();
    if (a && a->IsHaveSideCannons() && e && e == waitedOn.Get() && e->IsAlive())
      a->StartFireSideCannon(1, 1, 0.0f);
  }).SetLink(engine::Ref<engine::Object>(gameObject()));
}

void CameraController::MoveCameraToWinPos() {
  GamePlayGroup* group = GamePlay();
  Ship* ally = group ? group->ally.Get() : nullptr;
  CameraData* cam = group ? group->mainCamera.Get() : nullptr;
  if (!ally || !cam) return;
  const Tarsk::Game* game = Game();
  engine::Transform* view =
      (game && game->isTankAttack) ? ally->cannonCameraObj.Get() : ally->winCameraObj.Get();
  engine::Ref<GamePlayGroup> g(group);
  // The level ends on time even when another camera move (a late shot) cuts this one short:
  // a killed move never calls back.
  cam->MoveCameraTo(view, 1.5f, {});
  // Copied now and compared when the call fires: if this is 4 and NEW_GAME has since made m_Level
  // 5, the gold, the win flag and GAMEOVER are all skipped.
  const int level = m_Level;
  engine::Ref<CameraController> self(this);
  tw::DelayedCall(1.5f, [g, self, level] {
    if (!self || self->m_Level != level) return;  // a new level has begun since
    Tarsk::Game* run = Game();
    PlayerSecret* player = PlayerData();
    if (run && player) {
      if (run->IsInArena()) {
        const ArenaShipData* opponent = player->GetCurArenaData();
        run->goldCollect = opponent ? opponent->gold : 0;
      } else {
        // Multiplied as exact decimals and then rounded down, so a multiplier of 1.5 on 101 gold
        // gives 151.
        run->goldCollect =
            (ExactNumber::Decimal(run->goldReceiveMultiplier) * ExactNumber::Decimal(run->goldWin.floatValue))
                .FloorInt();
      }
      run->isWinLevel = true;
    }
    if (g) g->ShowVictoryEffects();
    // The gold and the win flag are written before this, so listeners to GAMEOVER find them set.
    // It comes about 2.5 s after the enemy's death.
    EventController::RaiseEventDelay(1.0f, GP::GAMEOVER);
  }).SetLink(engine::Ref<engine::Object>(gameObject()));
}

}  // namespace Tarsk
