/*
 * Runs a battle from events. Awake applies the configuration, BehaviourStart raises NEW_GAME, and
 * OnEventRaise routes what follows to level set-up, firing, ship change or the level result. The
 * ships and the enemy lists live in the play group, the progress in the game and player records,
 * and handlers look these up when they run. Ships report their sinking through callbacks installed
 * at set-up, which lead to the next turn, a boss revive or the end of the level. Delayed steps
 * hold references and test them, because a ship may be gone by then.
 */
#include "battle/game_controller.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/game_play_group.hpp"
#include "battle/power_bar.hpp"
#include "battle/sniper_controller.hpp"
#include "data/config/design_config.hpp"
#include "data/config/game_config.hpp"
#include "data/config/simple_progress_config.hpp"
#include "data/exact_number.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/utils/random_utils.hpp"
#include "platform/core/game_object.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/transform_tweens.hpp"
#include "platform/tween/tweens.hpp"

namespace Tarsk {

using GP = EventList::GamePlay;
namespace tw = engine::tween;

namespace {

// A call after `seconds` of real time, dropped if `owner` is gone by then.
void After(float seconds, engine::Object* owner, engine::TweenCallback callback) {
  tw::DelayedCall(seconds, std::move(callback), true).SetLink(engine::Ref<engine::Object>(owner));
}

void ShowHpBar(Ship* ship) {
  if (ship)
    if (HitPoint* hp = ship->hitPoint.Get()) hp->ShowHpBar(true);
}

}  // namespace

// Returned by reference so that a hook can be assigned from outside; it starts empty, and Track
// skips an empty one.
GameController::TrackingHook& GameController::Tracking() {
  static TrackingHook hook;
  return hook;
}

void GameController::Track(LevelMilestone milestone) {
  if (auto& hook = Tracking()) hook(milestone);
}

GameController::StartScreenHook& GameController::StartScreen() {
  static StartScreenHook hook;
  return hook;
}

void GameController::ShowStartScreen(bool show) {
  const Tarsk::Game* game = Game();
  // Without the new main UI the hook is not called, even when one is installed.
  if (!game || !game->isHaveNewMainUI) return;
  if (auto& hook = StartScreen()) hook(show);
}

// ---- start-up -----------------------------------------------------------------------------

void GameController::BehaviourAwake() {
  if (GamePlayGroup* group = GamePlay())
    if (CameraData* cam = group->mainCamera.Get()) cam->gameObject()->set_tag("MainCamera");
  SetConfig();
}

void GameController::BehaviourStart() {
  GamePlayGroup* group = GamePlay();
  if (!group) {
    engine::Log::Error("GameController: the battle scene group is missing");
    return;
  }
  if (CameraData* cam = group->mainCamera.Get()) {
    cam->FixCameraFOV();
    cam->SaveInitTransform();
    cam->DisablePositionConstraint();
  }
  if (CameraData* target = group->cameraSniperTarget.Get()) target->FixCameraFOV();
  if (engine::GameObject* coins = group->coinCollect.Get()) coins->SetActive(false);
  // The templates are set up before NEW_GAME is raised, as its handler goes on to clone the ships.
  group->InitShipTemplate();
  EventController::RaiseEvent(GP::NEW_GAME);
}

// Runs at awake and again on RESET_CONFIG and CHEAT_RESET_LEVEL. The tables are handed over first,
// then the levels are set on them, and the game's own level comes last because it is given the
// player record. If a record is missing nothing is applied at all, so the tables are not left half
// set.
void GameController::SetConfig() {
  PlayerSecret* player = PlayerData();
  const DesignConfig* design = Design();
  const GameConfig* config = Config();
  Tarsk::Game* game = Game();
  if (!player || !design || !config || !game) {
    engine::Log::Error("GameController: the records are not loaded; the design table is not applied");
    return;
  }
  player->CheckInitData();
  player->upgradeAttack.SetConfig(design->allyAttack);
  player->upgradeHP.SetConfig(design->allyHitPoint);
  player->buyCard.SetConfig(config->buyCardConfig);
  // With the hybrid collection both upgrades count from a base of zero, put in after the table so
  // that it replaces the table's base.
  if (game->isHaveHybridCollection) {
    player->upgradeAttack.SetBaseValue(0.0f);
    player->upgradeHP.SetBaseValue(0.0f);
  }
  // The side-cannon count is its level and costs no gold.
  player->sideCannon.SetConfig(0, 0, 0.0f, 1.0f, 0);
  game->enemyAttack.SetConfig(design->enemyAttack);
  game->enemyHP.SetConfig(design->enemyHitPoint);
  game->goldWin.SetConfig(design->goldWin);
  player->upgradeAttack.SetLevel();
  player->upgradeHP.SetLevel();
  player->buyCard.SetLevel();
  player->sideCannon.SetLevel();
  player->CheckInitArena();
  game->SetLevel(*player);
  if (GamePlayGroup* group = GamePlay()) group->SetupMainCamera();
}

// The result is at least 1 on every path: a table that yields 0 still gives one enemy. Boss and
// arena battles are decided before the table is asked, so they stay duels whatever it says.
int GameController::GetEnemyCount() const {
  const PlayerSecret* player = PlayerData();
  const Tarsk::Game* game = Game();
  const GameConfig* config = Config();
  if (!player || !game) return 1;
  if (player->IsBossLevel() || game->IsInArena()) return 1;
  if (game->isHaveMultiShip && config)
    return std::max(1, config->EnemyMultiShipData().ShipCountByLevel(player->levelGame));
  return 1;
}

// ---- events -------------------------------------------------------------------------------

void GameController::OnEventRaise(std::string_view gameEvent, const EventParam& param) {
  GamePlayGroup* group = GamePlay();
  Tarsk::Game* game = Game();
  PlayerSecret* player = PlayerData();
  if (!group || !game || !player) return;
  Ship* ally = group->ally.Get();

  if (gameEvent == GP::NEW_GAME) {
    game->isGameOver = false;
    game->isWinLevel = false;
    // Counted before the tracking below, so a count of 1 there means this very play is the first.
    player->CountPlayLevel();
    if (MapMove* move = group->mapMove.Get()) move->Resume();
    Track(LevelMilestone::PlayLevel);
    if (player->GetCountPlayLevel(player->levelGame) == 1) Track(LevelMilestone::PlayLevelFirstTime);
    OnNewGame();
  } else if (gameEvent == GP::RESET_CONFIG || gameEvent == GP::CHEAT_RESET_LEVEL) {
    SetConfig();
  } else if (gameEvent == GP::READY_ALLY_AIM) {
    ShowHpBar(ally);
    for (const auto& e : group->listEnemy) ShowHpBar(e.Get());
    if (ally) ally->SetCanFire(true);
  } else if (gameEvent == GP::ALLY_SHIP_SHOOT) {
    if (!ally) return;
    // The screen's power bar, as the aim hands it the shot.
    const SniperController* sniper = Controllers::Get<SniperController>();
    // The sniper's own bar is preferred and a scene search is the fallback. With no bar at all the
    // shot simply cannot be a streak.
    PowerBar* bar = sniper && sniper->powerBar ? sniper->powerBar.Get() : SingleFind<PowerBar>();
    ally->SetOnStreak(game->isHaveStreakShooting && bar && bar->powerBarType == PowerBarType::Green);
    engine::Ref<Ship> a(ally);
    engine::Ref<PowerBar> shown(bar);
    // The cannon fires from the animation's callback, not now, so the ship and the bar are each
    // tested again when it runs.
    ally->StartAnimFireCannon([a, shown] {
      // The gunner fires: the bar has said its word.
      if (shown) shown->gameObject()->SetActive(false);
      if (a) a->StartFireCannon(1, 1, 0.0f);
    });
  } else if (gameEvent == GP::ALLY_SHIP_SHOOT_COMPLETE) {
    // A streak shot keeps the turn with the ally: a new turn starts after the given time, or 0.5
    // if the event carries none. Otherwise the enemies shoot next.
    if (ally && ally->isOnStreak) {
      const auto time = EventParam::Get<float>(param.p0);
      EventController::RaiseEvent(GP::START_NEW_TURN, EventParam(this, time ? *time : 0.5f));
    } else {
      EventController::RaiseEvent(GP::ENEMY_SHIP_SHOOT);
    }
  } else if (gameEvent == GP::ENEMY_SHIP_SHOOT) {
    // The list's storage is kept for the next enemy turn (taken out while in use).
    std::vector<Ship*> living = std::move(m_Living.value);
    living.clear();
    for (const auto& e : group->listEnemy)
      if (Ship* s = e.Get(); s && s->IsAlive()) living.push_back(s);
    const int n = static_cast<int>(living.size());
    // The living ships are all gathered before the first one fires, because each is told its
    // number and the total. Three ships get (1, 3, 0.0), (2, 3, 0.2) and (3, 3, 0.4), so their
    // volleys are staggered.
    for (int i = 0; i < n; ++i)
      living[static_cast<size_t>(i)]->StartFireCannon(i + 1, n, 0.2f * static_cast<float>(i));
    m_Living.value = std::move(living);
  } else if (gameEvent == GP::ALLY_SELECT_SHIP) {
    const auto chosen = EventParam::Get<bool>(param.p0);
    // A missing or false choice leaves the current ship in place.
    if (chosen && *chosen) EventController::RaiseEvent(GP::ALLY_NEW_SHIP);
  } else if (gameEvent == GP::ALLY_NEW_SHIP) {
    ChangeAllyShip();
  } else if (gameEvent == GP::SUCCESS_BUY_RANDOM_SHIP_COLLECTION) {
    SetUpNewAllyShip();
  } else if (gameEvent == GP::GAMEOVER) {
    OnGameOver();
  }
}

// ---- level set-up -------------------------------------------------------------------------

void GameController::OnNewGame() {
  PlayerSecret* player = PlayerData();
  GamePlayGroup* group = GamePlay();
  if (!player || !group) return;
  player->shipLevel = SimpleProgressConfig::GetLevelShip(player->GetAllUpgradeCount());
  group->InitNewLevel();
  // The ally is cloned before SetEnemy, which reads it as the target of each enemy and turns their
  // tank heads towards it.
  group->CloneNewShip(true, 1);
  SetEnemy(true);
  SetUpNewAllyShip();
}

// Creates the enemies of a level and gives each its share of damage, hit points, size and gold. It
// expects group->ally to be in place already; without one the enemies get a null target and do not
// turn their heads.
void GameController::SetEnemy(bool isUpdateHealthUI) {
  PlayerSecret* player = PlayerData();
  Tarsk::Game* game = Game();
  const GameConfig* config = Config();
  GamePlayGroup* group = GamePlay();
  if (!player || !game || !config || !group) return;
  const bool boss = player->IsBossLevel();
  engine::Log::Info(std::string("isBossLevel:") + (boss ? "True" : "False"));

  EnemyPower power = BossPowerData::NormalEnemyPower();
  if (boss) {
    power = config->ActiveBossPowerData().power;
    if (game->isHaveReviveBoss) {
      // Until isBossRevived is set, the boss uses the copy made by CloneNoSkill. The revive amount
      // is written after that choice, so either version carries it.
      if (!game->isBossRevived) power = BossPowerData::CloneNoSkill(power);
      power.reviveAmount = 1;
    }
  }

  const int n = GetEnemyCount();
  for (int i = 0; i < n; ++i) group->CloneNewShip(false, n);

  const auto& shares = config->EnemyMultiShipData().MultiShipDataByShipCount(n);
  // The level number is the seed, which ties the split among the ships to the level and not to the
  // moment of play. An empty table falls back to the single-enemy split.
  const MultiShipStatPercentage pick = shares.empty()
                                           ? MultiShipData::default1EnemyStat
                                           : RandomUtils::SampleWithSeed(shares, player->levelGame);

  const bool arena = game->IsInArena();
  const ArenaShipData* opponent = arena ? player->GetCurArenaData() : nullptr;
  Ship* ally = group->ally.Get();
  int totalHp = 0;
  for (size_t k = 0; k < group->listEnemy.size(); ++k) {
    Ship* enemy = group->listEnemy[k].Get();
    if (!enemy) continue;
    // A split that lists fewer ships than were created gives the extra ones the default share
    // instead of reading past its end.
    const MultiShipStatPercentage::Param share =
        k < pick.listShip.size() ? pick.listShip[k] : MultiShipData::default1EnemyStat.listShip.front();
    enemy->delayMoveCameraEnemy = 0.0f;
    enemy->target = ally;
    int damage = 0;
    int hp = 0;
    if (arena) {
      // Arena figures come straight from the opponent's record, with no share, boss scale or
      // reduction applied.
      damage = opponent ? opponent->atk : 0;
      hp = opponent ? opponent->hp : 0;
    } else {
      // Exact decimals: 35 % of 360 is 126, which doubles would floor to 125.
      damage = (ExactNumber::Percent(share.damage) * ExactNumber::Integer(game->enemyAttack.IntValue()) *
                ExactNumber::Decimal(power.damageScale))
                   .FloorInt();
      // Share and scale are multiplied first and floored once, for hit points as for damage. 35 %
      // of 350 at scale 2 gives 245, while flooring the 122.5 in between would give 244.
      hp = (ExactNumber::Percent(share.hp) * ExactNumber::Integer(game->enemyHP.IntValue()) *
            ExactNumber::Decimal(power.hpScale))
               .FloorInt();
      if (game->reduceEnemyDamageAfterLose > 0) {
        // The play count includes this play: a first play keeps the full damage.
        const int plays = std::max(1, player->GetCountPlayLevel(player->levelGame));
        // Each replay compounds the reduction. With a reduction of 10, the third play keeps 0.9 *
        // 0.9 = 0.81, so a damage of 126 becomes 102.06, floored to 102. Hit points are not
        // reduced.
        const ExactNumber keep =
            ExactNumber::Percent(std::int64_t{100} - game->reduceEnemyDamageAfterLose).Pow(plays - 1);
        damage = (keep * ExactNumber::Integer(damage)).FloorInt();
      }
    }
    enemy->SetDamage(damage);
    enemy->SetHitPoint(hp);
    enemy->RandomIdleState();
    enemy->SetMainRenderMaterial(arena && opponent ? opponent->level : player->levelGame);
    enemy->SetBulletFire(1);
    if (AnimatorData* hull = enemy->shipAnimator.Get()) hull->SetApplyRootMotion(false);
    enemy->SetSkillCount(power);
    SetArenaInfo(enemy);
    ShowHpBar(enemy);
    if (ally) enemy->RotateTankHead(0.0f, ally->transform()->position());
    enemy->RandomMove();

    // The base scale is picked first and one factor at most is applied to it, the boss factor
    // winning over the ship size. A boss on the larger base ends at (4, 4, -4), and a small ship
    // on the plain base at 0.8 on each axis. The negative z of the larger base survives the
    // factor.
    engine::Vector3 scale = (game->isRandomEnemyShip || game->isFixedNewEnemyShip)
                                ? engine::Vector3(2.0f, 2.0f, -2.0f)
                                : engine::Vector3(1.0f);
    if (boss)
      scale *= 2.0f;
    else if (share.shipSize == ShipSize::Big)
      scale *= 1.05f;
    else if (share.shipSize == ShipSize::Small)
      scale *= 0.8f;
    enemy->transform()->set_localScale(scale);

    engine::Ref<GameController> self(this);
    engine::Ref<Ship> e(enemy);
    // Taken now, while the ship is at full strength; ReviveBoss later sizes the revived boss from
    // it.
    const int startHp = enemy->hitPoint ? enemy->hitPoint->hp : hp;
    // The share is captured by value because OnEnemyDead needs its gold part long after this
    // loop's variables are gone.
    enemy->onShipDead = [self, e, share, startHp] {
      if (self && e) self->OnEnemyDead(e.Get(), share, startHp);
    };
    totalHp += enemy->hitPoint ? enemy->hitPoint->maxHP : 0;
  }

  // Raised after the loop, since the total needs the maximum hit points of every enemy created.
  if (isUpdateHealthUI) EventController::RaiseEvent(GP::ON_CREATE_ENEMIES_DONE, EventParam(this, totalHp));
  game->goldCollect = 0;
  game->enemyTotalMaxHp = game->enemyHP.IntValue();
  game->bestStreakThisLevel = 0;
}

// Serves a new level, a ship change and a collection purchase alike, always on the group's current
// ally, so a caller that swaps ships does it first. Firing is switched off here and comes back
// with READY_ALLY_AIM, or when a changed ship has sailed in.
void GameController::SetUpNewAllyShip() {
  PlayerSecret* player = PlayerData();
  GamePlayGroup* group = GamePlay();
  Ship* ally = group ? group->ally.Get() : nullptr;
  if (!player || !ally) return;
  ally->RandomIdleState();
  ally->SetCanFire(false);
  ally->SetBulletFire(1);
  ally->SetDamage(player->CurrentShipAttack());
  ally->SetHitPoint(player->CurrentShipHp());
  ally->SetSideCannons(player->CurrentShipSideCannon());
  if (AnimatorData* hull = ally->shipAnimator.Get()) hull->SetApplyRootMotion(false);
  ally->SetSkill();
  ShowHpBar(ally);
  engine::Ref<GameController> self(this);
  ally->onShipDead = [self] {
    if (self) self->OnAllyDead();
  };
  EventController::RaiseEvent(GP::ON_CREATE_ALLY_DONE,
                              EventParam(this, ally->hitPoint ? ally->hitPoint->hp : 0));
}

void GameController::SetArenaInfo(Ship* ship) {
  if (!ship) return;
  const Tarsk::Game* game = Game();
  PlayerSecret* player = PlayerData();
  if (!game || !player || !game->IsInArena()) {
    // Outside the arena the info is cleared explicitly, so a reused ship does not keep showing an
    // earlier opponent.
    ship->SetArenaInfo(false, ArenaInfo::Empty());
    return;
  }
  const ArenaShipData* opponent = player->GetCurArenaData();
  const GameConfig* config = Config();
  // If the arena has no current opponent, the panel is still switched on, with the default info.
  ArenaInfo info;
  if (opponent) {
    info.level = opponent->level;
    info.name = opponent->name;
    if (config) info.flag = config->arenaConfig.GetFlag(opponent->countryCode);
  }
  ship->SetArenaInfo(true, info);
  ShowHpBar(ship);
}

// ---- sinking ------------------------------------------------------------------------------

void GameController::OnEnemyDead(Ship* enemy, MultiShipStatPercentage::Param share, int startHp) {
  GamePlayGroup* group = GamePlay();
  Tarsk::Game* game = Game();
  PlayerSecret* player = PlayerData();
  if (!group || !game || !player || !enemy) return;
  // Has to come before the revive test below, which reads the skill's isActive.
  enemy->skillRevive->Activate();
  enemy->delayMoveCameraEnemy = 2.0f;
  enemy->StartExplose();
  enemy->StopRandomMove();

  // A revived boss leaves here, so it pays no gold, raises no death event and does not end the
  // level.
  const bool revive = game->isHaveReviveBoss && enemy->isBoss && enemy->skillRevive->isActive;
  if (revive) {
    ReviveBoss(enemy, startHp);
    return;
  }

  MapMove* move = group->mapMove.Get();
  if (move && !move->maps.empty())
    if (engine::Transform* map = move->maps.front().Get())
      enemy->transform()->SetParent(map, true);  // it sails away
  // The sinking ship is skipped by identity, so the answer does not depend on whether it still
  // counts as alive itself.
  bool otherAlive = false;
  for (const auto& e : group->listEnemy)
    if (const Ship* s = e.Get(); s && s != enemy && s->IsAlive()) otherAlive = true;
  const bool isWin = !otherAlive;
  if (isWin) {
    if (move) move->Pause();
    if (Ship* ally = group->ally.Get()) ally->StopRoll();
  } else {
    engine::Ref<engine::GameObject> wreck(enemy->gameObject());
    After(10.0f, gameObject(), [wreck] {
      // Only this level's wreck: a pooled ship may already sail in the next level.
      const GamePlayGroup* g = GamePlay();
      if (!wreck || !g) return;
      const bool sunkHere =
          std::any_of(g->listEnemyDead.begin(), g->listEnemyDead.end(),
                      [&](const engine::Ref<Ship>& s) { return s && s->gameObject() == wreck.Get(); });
      if (!sunkHere) return;
      engine::Transform* t = wreck->transform();
      // Only y changes: a wreck at local height 1 sinks evenly to -4 over 5 s and is then switched
      // off, not destroyed.
      tw::MoveAxis(t, 1, t->localPosition().y - 5.0f, 5.0f, true)
          .SetEase(engine::Ease::Linear)
          .OnComplete([wreck] {
            if (wreck) wreck->SetActive(false);
          });
    });
  }

  int gold = 0;
  if (game->IsInArena()) {
    const ArenaShipData* opponent = player->GetCurArenaData();
    gold = opponent ? opponent->gold : 0;
  } else {
    // Gold is multiplied out exactly and floored once: a multiplier of 2, a goldWin of 150 and a
    // share of 35 % give 105.
    gold = (ExactNumber::Decimal(game->goldReceiveMultiplier) *
            ExactNumber::Integer(game->goldWin.IntValue()) * ExactNumber::Percent(share.gold))
               .FloorInt();
  }

  engine::Ref<GameController> self(this);
  engine::Ref<Ship> dead(enemy);
  // The gold and the win flag are settled at the moment of sinking and carried along, while the
  // group and the records are looked up again after the 2 s, when they may have changed.
  After(2.0f, gameObject(), [self, dead, gold, isWin] {
    if (!self) return;
    GamePlayGroup* g = GamePlay();
    Tarsk::Game* run = Game();
    PlayerSecret* p = PlayerData();
    if (!g || !run || !p) return;
    // Called before the sum is raised, so it receives the old total and the gain apart: with 100
    // collected and 50 won it gets (100, 50), and only then does goldCollect become 150.
    g->ShowCoinCollect(run->goldCollect, gold, {});
    run->goldCollect += gold;
    if (isWin) {
      EventController::RaiseEvent(GP::ENEMY_SHIP_DEAD);
    } else if (run->isRotateToEnemyShipFiring) {
      engine::Log::Info("Rotate");
      Ship* ally = g->ally.Get();
      CameraData* cam = g->mainCamera.Get();
      if (ally && cam) {
        // The camera rides on the ally while it turns to the next enemy and is released when the
        // turn ends. The same callback reports the shot as complete, which is what lets the battle
        // go on to a new turn or to the enemies' fire.
        cam->SetParent(ally->transform());
        engine::Ref<CameraData> camRef(cam);
        ally->LookAtShip(g->enemy.Get(), [camRef] {
          if (camRef) camRef->SetParent(nullptr);
          EventController::RaiseEvent(GP::ALLY_SHIP_SHOOT_COMPLETE, EventParam(nullptr, 1.5f));
        });
      }
    } else {
      EventController::RaiseEvent(GP::CAMERA_ENEMY_SHIP);
      // Without the rotation nothing reports back, so a fixed wait of 1.5 s after the camera event
      // hands the turn on.
      After(1.5f, self.Get(),
            [] { EventController::RaiseEvent(GP::ALLY_SHIP_SHOOT_COMPLETE, EventParam(nullptr, 1.5f)); });
    }
    g->OnEnemyDead(dead.Get());
    if (isWin) {
      if (run->IsInArena()) p->SetWinArena();
      if (Ship* ally = g->ally.Get()) ally->ShowCrewCheer();
    }
  });
}

// Group, game and boss are used untested because OnEnemyDead has checked them. The boss goes
// through the normal death handling of the group, is put back among the living, refilled to half
// strength, and finally reassembled and sent to fire.
void GameController::ReviveBoss(Ship* boss, int startHp) {
  GamePlayGroup* group = GamePlay();
  Tarsk::Game* game = Game();
  engine::Log::Info("revive");
  if (MapMove* move = group->mapMove.Get()) move->Pause();
  if (Ship* ally = group->ally.Get()) ally->StopRoll();
  game->isBossRevived = true;

  engine::Transform* hull = boss->shipAnimator ? boss->shipAnimator->transform() : boss->transform();
  // The hull pose is kept across the group's death and selection calls below and written back
  // after them.
  const engine::Vector3 hullPos = hull->localPosition();
  const engine::Quaternion hullRot = hull->localRotation();

  group->OnEnemyDead(boss);
  // Takes the boss out of the dead list again, so it is not held as dead and alive at once. It
  // then joins the end of listEnemy and is selected by that last index, which is 0 when it is the
  // only enemy.
  group->listEnemyDead.erase(std::remove_if(group->listEnemyDead.begin(), group->listEnemyDead.end(),
                                            [boss](const engine::Ref<Ship>& r) { return r.Get() == boss; }),
                             group->listEnemyDead.end());
  group->listEnemy.emplace_back(boss);
  group->SetEnemy(static_cast<int>(group->listEnemy.size()) - 1, false);

  boss->skillRevive->UseDone();
  boss->ChangeLayer("Ship");
  hull->set_localPosition(hullPos);
  hull->set_localRotation(hullRot);
  if (AnimatorData* anim = boss->shipAnimator.Get()) anim->SetApplyRootMotion(true);
  if (HitPoint* hp = boss->hitPoint.Get()) {
    hp->TakeDamage(Damage(startHp, DamageType::Normal), false, false, true);
    boss->skillRevive->curCanUse = 0;
    boss->ActiveWaterFlowing(true);
    // Integer division: a boss that started with 1001 hit points comes back with 500. The damage
    // of the full starting amount above comes first, so the refill does not add to what was left.
    hp->HealRevive(false, startHp / 2, {}, boss->timeRevert, 2.0f);
  }
  // Covers the 2 s wait below plus the reassembly: a timeRevert of 3 gives 5 s. It goes back to
  // zero when the reassembly reports that it is done.
  boss->delayMoveCameraEnemy = boss->timeRevert + 2.0f;
  CameraData* cam = group->mainCamera.Get();
  if (cam) cam->ShakeCamera(2.0f, 5.0f, 10, 90.0f, false, engine::Ease::Unset, {});

  engine::Ref<Ship> b(boss);
  engine::Ref<CameraData> camRef(cam);
  engine::Ref<GameController> self(this);
  // The wreck lies for 2 s, then flies back together, and 2 s after that the boss's turn begins.
  // The shot is given to whichever enemy the group has selected at that time.
  After(2.0f, gameObject(), [b, camRef, self] {
    if (!b) return;
    if (camRef) camRef->ShakeCamera(b->timeRevert, 2.0f, 20, 40.0f, false, b->easeRevert, {});
    b->RevertExplose([b, self] {
      if (!b) return;
      b->delayMoveCameraEnemy = 0.0f;
      After(2.0f, b.Get(), [] {
        if (GamePlayGroup* g = GamePlay())
          if (Ship* enemy = g->enemy.Get()) enemy->StartFireCannon(1, 1, 0.0f);
      });
    });
  });
}

void GameController::OnAllyDead() {
  GamePlayGroup* group = GamePlay();
  Tarsk::Game* game = Game();
  const DesignConfig* design = Design();
  if (!group || !game) return;
  // Set now because GAMEOVER follows a second later, and OnGameOver reads this flag to tell a win
  // from a loss.
  game->isWinLevel = false;
  // A duel pays a part of the win as consolation: 250 gold at a ratio of 0.25 gives 62.5, cut to
  // 62. Against several enemies the gold already earned from sunk ships is kept instead. The arena
  // rule below overrides both with zero.
  if (!game->isHaveMultiShip || GetEnemyCount() == 1) {
    const ExactNumber lose = design ? ExactNumber::Decimal(design->goldLoseRatio) : ExactNumber();
    game->goldCollect = (ExactNumber::Decimal(game->goldReceiveMultiplier) *
                         ExactNumber::Integer(game->goldWin.IntValue()) * lose)
                            .TruncateInt();
  }
  if (game->IsInArena()) game->goldCollect = 0;
  if (MapMove* move = group->mapMove.Get()) move->Pause();
  for (const auto& e : group->listEnemy)
    if (Ship* s = e.Get()) {
      s->StopRoll();
      s->StopRandomMove();
    }
  EventController::RaiseEventDelay(1.0f, GP::GAMEOVER);
  group->OnAllyDead();
}

// ---- ship change --------------------------------------------------------------------------

void GameController::ChangeAllyShip() {
  GamePlayGroup* group = GamePlay();
  Ship* old = group ? group->ally.Get() : nullptr;
  if (!old) return;
  const engine::Vector3 right = engine::axis::kRight;
  const engine::Vector3 from = old->transform()->position();
  engine::Ref<engine::GameObject> oldObject(old->gameObject());
  // The old ship is destroyed only when its 1.5 s move ends, so it can still be read further down.
  old->Move(from, from + right * 200.0f, 1.5f, [oldObject] {
    if (oldObject) oldObject->scene()->Destroy(oldObject.Get());
  });
  group->ChangeNewAllyShip();
  SetUpNewAllyShip();
  Ship* fresh = group->ally.Get();
  if (!fresh) return;
  // Skills and bullets are carried over after SetUpNewAllyShip, which sets the skill afresh and
  // the bullets to 1 and would overwrite them if it ran later.
  fresh->CloneSkill(*old);
  fresh->SetBulletFire(old->bulletsPerTurn);
  ShowStartScreen(false);
  const engine::Vector3 at = fresh->transform()->position();
  engine::Ref<Ship> f(fresh);
  // The new ship comes in from 200 units to the left while the old one leaves to the right. For a
  // place at x = 0 it travels from -200 to 0.
  fresh->Move(at - right * 200.0f, at, 1.5f, [f] {
    Tarsk::Game* game = Game();
    PlayerSecret* player = PlayerData();
    if (!f || !game || !player) return;
    // Read again on arrival, since the player's attack may have changed while the ship sailed in.
    f->SetDamage(player->CurrentShipAttack());
    // With the collection a new ship waits for the turn to start, unless a tap started it
    // while the ship sailed in: taking that turn back would leave the ally unable to fire.
    if (!game->isHaveShipCollection) f->SetCanFire(true);
    if (GamePlayGroup* g = GamePlay()) g->SetEnemy(0, false);
    ShowStartScreen(true);
    // Only without either collection does the next turn start by itself; otherwise it waits for a
    // START_NEW_TURN raised elsewhere.
    if (!game->isHaveShipCollection && !game->isHaveHybridCollection)
      EventController::RaiseEventDelay(0.2f, GP::START_NEW_TURN);
  });
}

// ---- level result -------------------------------------------------------------------------

void GameController::OnGameOver() {
  Tarsk::Game* game = Game();
  PlayerSecret* player = PlayerData();
  if (!game || !player) return;
  if (game->isGameOver) return;  // the second report of the same level
  game->isGameOver = true;
  Track(game->isWinLevel ? LevelMilestone::Win : LevelMilestone::Lost);
  if (game->isHaveAdaptiveLevel) {
    // Three wins in a row bring the streak to 1, 2 and 3 and raise the offset on the second and
    // third, by 2 in all. A loss clears the streak but leaves the offset as it is.
    player->currentStreak = game->isWinLevel ? player->currentStreak + 1 : 0;
    if (player->currentStreak >= 2) player->levelOffset += 1;
  }
  if (game->isWinLevel) {
    game->countBuySideCannon = 0;
    // An arena win does not advance the campaign level. The game's level is set after this step,
    // so that it is worked out from the new level and offset; after a loss it is left alone.
    if (!game->IsInArena()) player->SetNextLevel();
    game->SetLevel(*player);
  }
}

}  // namespace Tarsk
