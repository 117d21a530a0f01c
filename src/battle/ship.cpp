/*
 * Runs one ship through its battle: aiming, firing, being hit, sinking and being made ready again.
 * StartFireCannon picks the aim and the skills, RotateTankHead turns the turret, and FireVolley
 * calls FireBullet for each ball. A ball's sequence ends in OnBulletHit on the target, which
 * applies the damage and, with the last ball of the last ship, ends the turn by an event or by
 * SetShipDead. The shooter's countBulletHit tells which ball is last, so it must be reset before
 * each volley.
 */
#include "battle/ship.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "battle/enemy_camera_explose.hpp"
#include "battle/explose_item.hpp"
#include "battle/game_play_group.hpp"
#include "battle/sound_group.hpp"
#include "battle/wheel_roll.hpp"
#include "data/cheat.hpp"
#include "data/config/design_config.hpp"
#include "data/config/game_config.hpp"
#include "data/exact_number.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/utils/random_utils.hpp"
#include "platform/anim/layer_mask.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/pool/pool_manager.hpp"
#include "platform/tween/transform_tweens.hpp"
#include "platform/tween/tweens.hpp"

namespace Tarsk {

namespace tw = engine::tween;
using GamePlayEvents = EventList::GamePlay;

namespace {

const DesignTweenScale& TweenScale() {
  // Static, so the returned reference stays valid when there is no config.
  static const DesignTweenScale defaults;
  const GameConfig* config = BaseController::Config();
  return config ? config->designTweenScale : defaults;
}

const CheatShip& CheatFor(bool ally) {
  // An empty cheat record stands in when none is present, so callers can add its values without a
  // check.
  static const CheatShip none;
  const Cheat* cheat = BaseController::Cheat();
  if (!cheat) return none;
  return ally ? cheat->shipAlly : cheat->shipEnemy;
}

void PlaySound(void (SoundGroup::*play)()) {
  if (SoundGroup* sound = BaseController::Sound()) (sound->*play)();
}

engine::Vector3 RandomUnitVector() {
  engine::Vector3 v(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                    engine::Random::Range(-1.0f, 1.0f));
  // A vector of almost no length can't be normalised; up is used in its place.
  return glm::length(v) > 1e-6f ? glm::normalize(v) : engine::axis::kUp;
}

// What one bullet's callbacks share while it flies.
struct BulletFlight {
  engine::Ref<engine::GameObject> bullet;
  engine::Ref<engine::GameObject> muzzle;
  engine::Ref<Ship> target;
  engine::Vector3 launch{0.0f};
  engine::Vector3 end{0.0f};
  // Rolled once when the ball is created and carried to the hit; 0 means a miss.
  int damage = 0;
  // Ball and ship numbers count from 1, since the hit code compares them with 1 and with the
  // totals.
  int bulletIndex = 0;
  int bulletsCount = 0;
  int shipFireIndex = 0;
  int totalShipFire = 0;
  bool isSideCannon = false;
  // A forecast from the target's hit points at firing. It picks the flight time and camera work;
  // the hit itself decides whether the ship dies.
  bool isEnemyDead = false;
  // Marks the ball that takes care of the camera and puts the captain's cannon away on landing.
  bool isClosing = false;
};

}  // namespace

// ---- properties -------------------------------------------------------------------------

bool Ship::IsAlive() const {
  const HitPoint* hp = hitPoint.Get();
  return hp && hp->IsAlive();
}

bool Ship::IsCanUseHeal() const {
  const HitPoint* hp = hitPoint.Get();
  return skillFullHeal->IsCanUse() && hp && hp->DamageRatio() > 0.0f;
}

engine::Transform* Ship::TurretTransform() const {
  const engine::Rigidbody* head = tankHead.Get();
  return head ? head->transform() : nullptr;
}

CameraData* Ship::MainCamera() {
  GamePlayGroup* group = BaseController::GamePlay();
  return group ? group->mainCamera.Get() : nullptr;
}

// StopAllTweens kills by the same target, so it drops these calls too.
engine::Tween Ship::Delay(float seconds, engine::TweenCallback callback) {
  // Targeted at the ship so that clearing the level drops calls still pending for it.
  return tw::DelayedCall(seconds, std::move(callback), true)
      .SetTarget(this)
      .SetLink(engine::Ref<engine::Object>(gameObject()));
}

// ---- set-up -----------------------------------------------------------------------------

void Ship::SetDamage(int value) { damage = value + CheatFor(isAlly).addDamage; }

void Ship::SetHitPoint(int hp) {
  // The cheat bonus goes in before the bar is set up, so it raises the maximum as well as the
  // current value. isAlly must be set by then, as it picks the side's bonus.
  if (HitPoint* h = hitPoint.Get()) h->SetHpInfo(hp + CheatFor(isAlly).addHitPoint);
}

void Ship::SetSkill() {
  // New objects end any sharing set up by CloneSkill, so a change here no longer reaches the other
  // ship.
  skillDoubleShot = std::make_shared<Skill>(1);
  skillBlockDamage = std::make_shared<Skill>(1);
  skillFullHeal = std::make_shared<Skill>(1);
  if (isBoss) skillRevive = std::make_shared<Skill>(0);
}

void Ship::SetSkillCount(const EnemyPower& power) {
  // Comes first, or the limits below would be written into skills that another ship may share.
  SetSkill();
  skillBlockDamage->SetMaxCanUse(power.blockDamageAmount);
  skillDoubleShot->SetMaxCanUse(power.doubleShootAmount);
  skillRevive->SetMaxCanUse(isBoss ? 1 : 0);
}

void Ship::CloneSkill(const Ship& other) {
  // The pointers are shared, not copied: a skill used by one ship is used for both. The revive
  // skill stays separate.
  skillDoubleShot = other.skillDoubleShot;
  skillFullHeal = other.skillFullHeal;
  skillBlockDamage = other.skillBlockDamage;
}

void Ship::SetBulletFire(int bullets) {
  // At least one ball is fired, whatever the caller passes.
  bulletsPerTurn = std::max(1, bullets);
  const Tarsk::Game* game = BaseController::Game();
  const bool tankAttack = game ? game->isTankAttack : true;
  if (engine::GameObject* captain = captainCannon.Get())
    captain->SetActive(bulletsPerTurn >= 2 && !tankAttack);
  if (engine::GameObject* bullet = bulletTemplate.Get()) bullet->SetActive(false);
}

void Ship::ActivateDoubleShot() {
  // StartFireCannon looks at isActive to keep the two balls set here; without it the count would
  // go back to one.
  skillDoubleShot->Activate();
  SetBulletFire(2);
}

void Ship::SetMainRenderMaterial(int level) {
  if (mainMaterials.empty()) return;
  const int count = static_cast<int>(mainMaterials.size());
  // The double remainder also wraps negative levels: with 3 materials, level 5 gives 2, and level
  // -1 gives (-1 + 3) % 3 = 2.
  SetMainRenderMaterial(mainMaterials[static_cast<size_t>(((level % count) + count) % count)]);
}

void Ship::SetMainRenderMaterial(const engine::Material& material) {
  if (engine::MeshRenderer* renderer = mainRender.Get()) renderer->material = material;
  // The hull's fragments wear the same skin, so a blown-apart hull keeps its colour.
  if (const auto* parts = gameObject()->GetComponentInChildren<ExploseMultiParts>(true))
    for (const auto& p : parts->allParts)
      if (const engine::Rigidbody* body = p.Get(); body && body->gameObject()->name().starts_with("hull"))
        if (auto* r = body->gameObject()->GetComponent<engine::MeshRenderer>()) r->material = material;
}

void Ship::SetArenaInfo(bool active, const ArenaInfo& info) {
  ShipFlag* flag = shipFlag.Get();
  if (!flag) return;
  if (engine::GameObject* plate = flag->arenaInfo.Get()) plate->SetActive(active);
  flag->SetInfo(info);
}

void Ship::ChangeLayer(std::string_view layerName) {
  const int layer = engine::LayerMask::NameToLayer(layerName);
  // An unknown layer name leaves the ship as it is.
  if (layer < 0) return;
  // The ship and every active descendant.
  std::vector<engine::Transform*> stack{transform()};
  while (!stack.empty()) {
    engine::Transform* t = stack.back();
    stack.pop_back();
    t->gameObject()->set_layer(layer);
    for (int i = 0; i < t->childCount(); ++i) {
      engine::Transform* child = t->GetChild(i);
      // An inactive child is skipped with everything below it and keeps its old layer.
      if (child->gameObject()->activeSelf()) stack.push_back(child);
    }
  }
}

void Ship::ActiveWaterFlowing(bool active) {
  engine::ParticleEffect* fx = waterFlowing.Get();
  if (!fx) return;
  fx->gameObject()->SetActive(active);
  fx->Play();
}

void Ship::SetActiveWaterFoamLine(bool on) {
  engine::GameObject* foam = waterFoamLine.Get();
  if (!foam) return;
  const Tarsk::Game* game = BaseController::Game();
  // Switching off works in any case; switching on also needs the game's setting.
  foam->SetActive(on && game && game->isShipMoveHaveWaterFx);
}

void Ship::ShowTankHead(bool show) {
  if (engine::Rigidbody* head = tankHead.Get()) head->gameObject()->SetActive(show);
}

void Ship::SetHixFxPosY(float y) {
  engine::ParticleEffect* fx = bulletHitFx.Get();
  if (!fx) return;
  engine::Vector3 p = fx->transform()->localPosition();
  p.y = y;
  fx->transform()->set_localPosition(p);
}

engine::Vector3 Ship::GetCoinCollectPos() const {
  const engine::Transform* turret = TurretTransform();
  const engine::Vector3 at = turret ? turret->position() : transform()->position();
  // The height is fixed; x and z follow the turret, or the ship if it has none.
  return {at.x, -33.0f, at.z};
}

// ---- looks --------------------------------------------------------------------------------

void Ship::RandomIdleState() {
  if (AnimatorData* hull = shipAnimator.Get()) hull->PlayAnimation("shipIdleRun", engine::Random::Value());
}

void Ship::ShowBurn() {
  std::vector<engine::ParticleEffect*>& fires = m_Fires.value;  // kept: every hit lights fires
  fires.clear();
  for (auto& f : burnFx)
    if (engine::ParticleEffect* fx = f.Get()) fires.push_back(fx);
  const int n = static_cast<int>(fires.size());
  if (n == 0) return;
  // Each call with at least one fire draws from the shared random sequence, so calling it more or
  // less often changes later draws.
  RandomUtils::Shuffle(fires);  // continues from the level seed
  const float ratio = hitPoint ? hitPoint->DamageRatio() : 0.0f;
  // At least two fires, more with the damage, and no more than there are: with 5 fires and half
  // the hit points gone, 0.5 * 5 + 1 = 3.5 lights 3. Fires lit by earlier hits are not put out
  // here.
  const int count = std::min(static_cast<int>(std::max(2.0f, ratio * static_cast<float>(n) + 1.0f)), n);
  for (int i = 0; i < count; ++i) {
    fires[static_cast<size_t>(i)]->gameObject()->SetActive(true);
    fires[static_cast<size_t>(i)]->Play();
  }
}

void Ship::ShowNoBurn() {
  for (auto& f : burnFx)
    if (engine::ParticleEffect* fx = f.Get()) fx->Stop();
}

void Ship::ShowCrewCheer() {
  for (auto& c : crewAnimators)
    if (AnimatorData* crew = c.Get()) crew->SetTrigger("win");
}

// ---- movement -----------------------------------------------------------------------------

void Ship::LookAtShip(Ship* lookTarget, Callback callback) {
  m_TweenLookAtShip.value.Kill();  // an earlier call's callback is dropped with it
  // Without a target the running turn has still been stopped, and the callback is not called.
  if (!lookTarget) return;
  engine::Transform* self = transform();
  const float y0 = self->localEulerAngles().y;
  engine::Transform* body = tankBody.Get();
  // Taken before the ship is turned, since the body's world rotation is to be kept.
  const engine::Vector3 bodyRotation = body ? body->eulerAngles() : engine::Vector3(0.0f);

  // Turns the ship for a moment just to read the final yaw; the line after next puts the old yaw
  // back, so that the tween does the visible turn.
  self->LookAt(lookTarget->transform()->position());
  const float y1 = self->localEulerAngles().y;
  self->set_localEulerAngles({0.0f, y0, 0.0f});

  engine::Sequence seq = tw::Sequence();
  seq.Insert(0.0f, tw::LocalRotate(self, {0.0f, y1, 0.0f}, kLookAtSeconds));
  if (engine::Transform* turret = TurretTransform())
    seq.Insert(0.0f,
               tw::LocalRotate(turret, {0.0f, 90.0f, 0.0f}, kLookAtSeconds).SetEase(engine::Ease::Linear));
  // The body is steered to its old world rotation while the ship turns under it.
  if (body) seq.Insert(0.0f, tw::Rotate(body, bodyRotation, kLookAtSeconds));
  seq.SetLink(engine::Ref<engine::Object>(gameObject()));
  if (callback) seq.OnComplete([callback] { callback(); });
  m_TweenLookAtShip.value = seq;
}

void Ship::RotateTankHead(float time, const engine::Vector3& endPos, engine::TweenCallback onComplete) {
  engine::Transform* turret = TurretTransform();
  if (!turret) {
    // A ship without a turret skips the turn, but its shot must still go on.
    if (onComplete) onComplete();
    return;
  }
  // The barrel lies along the turret's -X: find the yaw that puts it on the target, then
  // take away the parent's yaw, so the turret aims true whichever way the hull has turned.
  engine::Vector3 dir = endPos - turret->position();
  // Only the yaw is wanted, so the height difference is dropped.
  dir.y = 0.0f;
  // A target straight along -X gives atan2(0, 1) = 0 degrees, one along +Z gives atan2(1, 0) = 90.
  const float worldYaw = glm::degrees(std::atan2(dir.z, -dir.x));
  const engine::Transform* parent = turret->parent();
  const float parentYaw = parent ? parent->eulerAngles().y : 0.0f;
  tw::LocalRotate(turret, {0.0f, worldYaw - parentYaw, 0.0f}, time)
      .SetEase(engine::Ease::Linear)
      .OnComplete(std::move(onComplete));
}

void Ship::Recoil() {
  engine::Transform* turret = TurretTransform();
  if (!turret) return;
  // Pushed back along the barrel and returned.
  const engine::Vector3 p0 = turret->position();
  const engine::Vector3 barrel = turret->rotation() * -engine::axis::kRight;
  const engine::Vector3 p1 = p0 - barrel * 10.0f;
  engine::Sequence seq = tw::Sequence();
  seq.Append(tw::Move(turret, p1, timePushBack).SetEase(easePushBack));
  seq.Append(tw::Move(turret, p0, timeReturn).SetEase(easeReturn));
  seq.SetLink(engine::Ref<engine::Object>(turret->gameObject()));
}

void Ship::ShakeOnHit() {
  m_ShakeTween.value.Kill();
  engine::Transform* self = transform();
  const engine::Vector3 e = self->localEulerAngles();
  // The two sides tilt in opposite directions, by a pitch of 10 degrees that is reached in 0.2 s
  // and undone in 0.3 s.
  const float tilt = isAlly ? -10.0f : 10.0f;
  engine::Sequence seq = tw::Sequence();
  seq.Append(tw::LocalRotate(self, {tilt, e.y, e.z}, 0.2f).SetEase(engine::Ease::OutQuint));
  seq.Append(tw::LocalRotate(self, e, 0.3f).SetEase(engine::Ease::InQuint));
  seq.SetLink(engine::Ref<engine::Object>(gameObject()));
  m_ShakeTween.value = seq;
}

void Ship::Move(const engine::Vector3& from, const engine::Vector3& to, float time, Callback callback) {
  SetActiveWaterFoamLine(true);
  transform()->set_position(from);
  engine::Ref<Ship> self(this);
  tw::Move(transform(), to, time).SetEase(engine::Ease::Linear).OnComplete([self, callback] {
    if (self) self->SetActiveWaterFoamLine(false);
    // Called even when the ship is gone by then, so whatever waits for the arrival still goes on.
    if (callback) callback();
  });
}

engine::Routine Ship::RandomMoveRoutine(Ship* ship) {
  // Between 2.1 and 2.6 s, which is longer than the 2 s a move takes, so one move ends before the
  // next begins. It is drawn once per routine.
  const float period = 2.1f + 0.5f * engine::Random::Value();
  // Each goal is taken from this starting x, within 10 units either way, so the ship doesn't
  // wander off over time.
  const float startX = ship->transform()->position().x;
  while (ship->IsAlive()) {
    co_await engine::WaitSeconds{period};
    // The ship may have been sunk during the wait.
    if (!ship->IsAlive()) break;
    ship->m_RandomMoveTween.value =
        tw::MoveAxis(ship->transform(), 0, startX + (20.0f * engine::Random::Value() - 10.0f), 2.0f)
            .SetEase(engine::Ease::InOutCubic);
  }
  ship->m_RandomMoveCorou.value = {};
}

void Ship::RandomMove() {
  // Two routines at once would both pull at the ship's x.
  StopRandomMove();
  m_RandomMoveCorou.value = engine::StartRoutine(this, RandomMoveRoutine(this));
}

void Ship::StopRandomMove() {
  if (m_RandomMoveCorou.value) engine::StopRoutine(m_RandomMoveCorou.value);
  m_RandomMoveCorou.value = {};
  // The ship stays where the move had brought it.
  m_RandomMoveTween.value.Kill();
}

void Ship::Roll() {
  std::vector<WheelRoll*> rollers;
  gameObject()->GetComponentsInChildren<WheelRoll>(rollers);
  for (WheelRoll* r : rollers) r->Roll();
}

void Ship::StopRoll() {
  std::vector<WheelRoll*> rollers;
  // Takes in inactive rollers as well, unlike Roll, so one that was switched off in the meantime
  // is stopped too.
  gameObject()->GetComponentsInChildren<WheelRoll>(rollers, true);
  for (WheelRoll* r : rollers) r->Stop();
}

void Ship::StopAllTweens() {
  // Catches the calls made through Delay, which carry the ship as their target. Tweens on the
  // ship's, turret's and body's transforms follow. The routine started by RandomMove is not a
  // tween; StopRandomMove ends it.
  tw::Kill(this);
  tw::Kill(transform());
  if (engine::Transform* turret = TurretTransform()) tw::Kill(turret);
  if (engine::Transform* body = tankBody.Get()) tw::Kill(body);
  m_TweenLookAtShip.value.Kill();
  m_ShakeTween.value.Kill();
  m_RandomMoveTween.value.Kill();
}

// ---- firing -------------------------------------------------------------------------------

float Ship::RunPowerBarValue() const {
  const Tarsk::Game* game = BaseController::Game();
  return game ? game->powerBarValue : 0.0f;
}

float Ship::EnemyPowerBarValue() const {
  const DesignConfig* design = BaseController::Design();
  const PlayerSecret* player = BaseController::PlayerData();
  if (!design) return 1.0f;
  const glm::vec2 range = design->GetEnemyPowerMinMax(player ? player->levelGame : 1);
  // The smaller value is put first, so the pair may be configured either way round.
  return engine::Random::Range(std::min(range.x, range.y), std::max(range.x, range.y));
}

// Three checks can turn the shot into a miss: the enemy's roll, the cannon's own flag and, for an
// ally, a strength below 0.3 when the game's rule is on. Otherwise the damage runs from the
// minimum share to the full value: damage 100, minimum ratio 0.4 and strength 0.5 give 40 + 60 *
// 0.5 = 70.
int Ship::GetPowerDamage(float powerBarValue) {
  const DesignConfig* design = BaseController::Design();
  if (IsEnemy()) {
    // Every call rolls again: each enemy bullet misses on its own.
    const float roll = engine::Random::Value();
    if (design && roll <= design->enemyMissRatio) return 0;
  }
  if (const Cannon* c = cannon.Get(); c && c->isMissShot) return 0;
  const Tarsk::Game* game = BaseController::Game();
  if (isAlly && powerBarValue < 0.3f && game && game->isMissWhenRedZone) return 0;
  const ExactNumber full = ExactNumber::Integer(damage);
  const ExactNumber low = (design ? ExactNumber::Decimal(design->allyMinDamageRatio) : ExactNumber()) * full;
  const ExactNumber t = ExactNumber::Decimal(std::clamp(powerBarValue, 0.0f, 1.0f));
  // A result halfway between two integers goes to the even one: 12.5 becomes 12.
  return (low + (full - low) * t).RoundHalfToEvenInt();
}

engine::Vector3 Ship::GetBulletTargetPos(int damageValue) {
  if (damageValue != 0) {
    engine::Transform* mark = bulletTarget.Get();
    if (!mark) return transform()->position();
    // An ally's mark is moved to a new random spot with each call, so enemy balls don't all land
    // on one point. An enemy's mark stays where it is.
    if (isAlly)
      mark->set_localPosition(
          {12.0f, engine::Random::Range(-1.0f, 8.0f), engine::Random::Range(-20.0f, 20.0f)});
    return mark->position();
  }
  // A splash well beside the ship.
  const float d = static_cast<float>(engine::Random::Range(70, 130));
  // Between 70 and 130 units along the ship's own negative Z, so the splash keeps to the same side
  // however the ship is turned.
  return transform()->TransformPoint({0.0f, 3.0f, -d});
}

void Ship::StartAnimFireCannon(engine::TweenCallback callback) {
  m_IsCanFire = false;
  // The hull's animator is off while firing; the closing ball in FireBullet switches it on again.
  if (AnimatorData* hull = shipAnimator.Get()) hull->SetActive(false);
  AnimatorData* gunner = gunManAnimator.Get();
  if (!gunner || !gunner->animator) {
    // Without an animated gunner there is no attack event to wait for, so the shot goes at once.
    if (callback) callback();
    return;
  }
  // The callback waits here, so the gunner's listener holds two pointers and is copied
  // without a heap block (the gunner is part of this ship and goes with it).
  m_OnGunnerFire.value = std::move(callback);
  gunner->SetCallback([this, gunner](int) {
    gunner->SetCallback({});  // once per shot
    engine::TweenCallback fire = std::move(m_OnGunnerFire.value);
    // Emptied before the call, so that a callback which prepares another shot doesn't have its new
    // one wiped.
    m_OnGunnerFire.value = nullptr;
    if (fire) fire();
  });
  gunner->SetTrigger("attack");
}

void Ship::StartFireCannon(int shipFireIndex, int totalShipFire, float baseTimeDelay) {
  if (!IsAlive()) return;
  Ship* shotAt = target.Get();
  if (!shotAt) return;
  const float power = isAlly ? RunPowerBarValue() : EnemyPowerBarValue();
  // Only decides whether to aim at the ship or beside it; FireBullet works out the damage again
  // for each ball.
  const int expected = GetPowerDamage(power);
  engine::Vector3 targetPos = shotAt->GetBulletTargetPos(expected);
  // An aim set by this ship's own cannon wins over the computed one.
  if (const Cannon* c = cannon.Get()) targetPos = c->targetPos;
  // OnBulletHit compares this count with the size of the volley, so a remainder from the last turn
  // would make it miss the last ball.
  ResetCountBulletHit();
  fireTurnCount += 1;

  // The enemies weigh the ally's shot and may raise a block or load a double shot.
  if (shotAt->IsEnemy())
    shotAt->CheckAutoUseSkill(static_cast<float>(GetPowerDamage(power) * bulletsPerTurn));
  // Has to come before the check below: a double shot raised here already goes with this volley.
  if (IsEnemy())
    CheckAutoUseSkill(
        static_cast<float>(shotAt->GetPowerDamage(RunPowerBarValue()) * shotAt->bulletsPerTurn));

  // An active double shot has set bulletsPerTurn to 2 in ActivateDoubleShot, and marking it used
  // leaves that number for FireVolley. Any other turn goes back to a single ball.
  if (skillDoubleShot->isActive)
    skillDoubleShot->UseDone();  // the loaded double shot goes now
  else
    SetBulletFire(1);

  // The aim rides in the tween callbacks' own storage: a Ref and the aim fit it, the two
  // counts (a handful of ships) as 16 bits each.
  engine::Ref<Ship> self(this);
  const VolleyAim aim{targetPos, power, baseTimeDelay, static_cast<std::int16_t>(shipFireIndex),
                      static_cast<std::int16_t>(totalShipFire)};
  // The turret turns for 0.3 s and rests 0.1 s before the volley. The ship is checked after each
  // wait, since it can be gone by then.
  RotateTankHead(0.3f, targetPos, [self, aim] {
    if (!self) return;
    self->Delay(0.1f, [self, aim] {
      if (self)
        self->FireVolley(aim.shipFireIndex, aim.totalShipFire, aim.baseTimeDelay, aim.power, aim.targetPos);
    });
  });
}

void Ship::FireVolley(int shipFireIndex, int totalShipFire, float baseTimeDelay, float powerBarValue,
                      const engine::Vector3& targetPos) {
  // The balls are all created now and differ in their launch delay: the first leaves after
  // baseTimeDelay, each further one kBulletSpacing later.
  for (int i = 1; i <= bulletsPerTurn; ++i)
    FireBullet(false, i, shipFireIndex, totalShipFire, powerBarValue,
               static_cast<float>(i - 1) * kBulletSpacing + baseTimeDelay, targetPos);
}

void Ship::StartFireSideCannon(int shipFireIndex, int totalShipFire, float baseTimeDelay) {
  if (!IsAlive()) return;
  const float power = isAlly ? RunPowerBarValue() : EnemyPowerBarValue();
  ResetCountBulletHit();
  const GameConfig* config = BaseController::Config();
  const SideCannonConfig sideConfig = config ? config->sideCannonConfig : SideCannonConfig{};
  const int count = sideCannonsCount;
  std::vector<float> delays(static_cast<size_t>(std::max(0, count)));
  // Cannon k stands in column k % kSideCannonColumns and row k / kSideCannonColumns, and its delay
  // adds up the steps of both. The first cannon of the second row thus waits one row step on top
  // of the base.
  for (int k = 0; k < count; ++k)
    delays[static_cast<size_t>(k)] = sideConfig.delayByColumn * static_cast<float>(k % kSideCannonColumns) +
                                     sideConfig.delayByRow * static_cast<float>(k / kSideCannonColumns) +
                                     baseTimeDelay;
  std::vector<int> order(delays.size());
  std::iota(order.begin(), order.end(), 0);
  const Tarsk::Game* game = BaseController::Game();
  // Shuffles which delay goes to which cannon; the positions stay, and each delay is still used
  // once.
  if (game && game->isRandomSideCannonOrder) RandomUtils::Shuffle(order);
  for (int j = 1; j <= count; ++j)
    FireBullet(true, j, shipFireIndex, totalShipFire, power,
               delays[static_cast<size_t>(order[static_cast<size_t>(j - 1)])]);
}

void Ship::FireBullet(bool isSideCannon, int bulletIndex, int shipFireIndex, int totalShipFire,
                      float powerBarValue, float timeDelay, std::optional<engine::Vector3> endPosPass) {
  Ship* shotAt = target.Get();
  engine::GameObject* bulletTmpl = bulletTemplate.Get();
  if (!shotAt || !bulletTmpl) return;
  Recoil();

  const GameConfig* config = BaseController::Config();
  const SideCannonConfig sideConfig = config ? config->sideCannonConfig : SideCannonConfig{};
  const int column = (bulletIndex - 1) % kSideCannonColumns;
  const int row = (bulletIndex - 1) / kSideCannonColumns;

  // Shared by the launch and landing callbacks, so it lives as long as either of them.
  auto flight = std::make_shared<BulletFlight>();
  flight->target = shotAt;
  flight->bulletIndex = bulletIndex;
  flight->shipFireIndex = shipFireIndex;
  flight->totalShipFire = totalShipFire;
  flight->isSideCannon = isSideCannon;

  engine::GameObject* bullet = engine::PoolManager::Spawn(*bulletTmpl);
  if (!bullet) return;
  flight->bullet = bullet;
  // The template marks the muzzle and stays hidden, which is why the copy has to be activated
  // below.
  flight->launch = bulletTmpl->transform()->position();
  if (isSideCannon)
    flight->launch +=
        engine::Vector3(sideConfig.spaceSize.x * static_cast<float>(1 + column),
                        sideConfig.spaceSize.y * static_cast<float>(1 + row), sideConfig.spaceSize.z);
  bullet->transform()->SetPositionAndRotation(flight->launch, bulletTmpl->transform()->rotation());
  bullet->SetActive(true);
  for (int i = 0; i < bullet->transform()->childCount(); ++i)
    bullet->transform()->GetChild(i)->gameObject()->SetActive(true);

  int dmg = GetPowerDamage(powerBarValue);
  // A side-cannon hit must not round down to 0, which would count as a miss: 3 damage at ratio 0.1
  // is 0.3, rounds to 0 and is raised to 1. A real miss stays 0.
  if (isSideCannon && dmg > 0)
    dmg = std::max(1, (ExactNumber::Decimal(sideConfig.attackDamageRatio) * ExactNumber::Integer(dmg))
                          .RoundHalfToEvenInt());
  flight->damage = dmg;

  flight->end = endPosPass ? *endPosPass : shotAt->GetBulletTargetPos(dmg);
  // Spreads the impacts by column: the first lands 5 units towards negative X, the third 15.
  if (isSideCannon) flight->end += engine::Vector3(static_cast<float>(column) * -5.0f - 5.0f, 0.0f, 0.0f);
  // For an ally the cannon's target replaces everything computed above, the spread included.
  if (isAlly)
    if (const Cannon* c = cannon.Get()) flight->end = c->targetPos;

  // A start mark, where there is one, replaces the template's position and the side-cannon offset.
  if (engine::Transform* start = bulletStartPos.Get()) {
    flight->launch = start->position();
    bullet->transform()->set_position(flight->launch);
  }

  const HitPoint* targetHp = shotAt->hitPoint.Get();
  flight->isEnemyDead = shotAt->IsEnemy() && targetHp && dmg >= targetHp->hp;

  const Tarsk::Game* game = BaseController::Game();
  const Tarsk::Game defaults;
  const Tarsk::Game& run = game ? *game : defaults;
  // An ally's killing shot has its own flight time, apart from the normal one.
  float flightTime = isAlly ? (flight->isEnemyDead ? run.timeBulletLastHit : run.timeBulletNormalAlly)
                            : run.timeBulletNormalEnemy;
  flightTime *= TweenScale().bulletMove;
  if (SoundGroup* sound = BaseController::Sound()) sound->PlayProjectile(flightTime);

  if (engine::ParticleEffect* muzzleFx = cannonMuzzleFx.Get())
    flight->muzzle = engine::PoolManager::Spawn(*muzzleFx->gameObject(), transform());

  flight->bulletsCount = isSideCannon ? sideCannonsCount : bulletsPerTurn;
  flight->isClosing = bulletIndex == bulletsPerTurn && shipFireIndex == totalShipFire;

  engine::Ref<Ship> self(this);
  engine::Sequence seq = tw::Sequence();
  // At launch: the muzzle flash, the killing shot's camera shake, the bang.
  seq.InsertCallback(timeDelay, [self, flight] {
    // The launch may come well after this call, so the ship is looked up again.
    if (!self) return;
    if (engine::GameObject* muzzle = flight->muzzle.Get()) {
      if (engine::ParticleEffect* fx = self->cannonMuzzleFx.Get()) {
        // The rotation is read at launch and not when the flash was taken from the pool.
        muzzle->transform()->SetPositionAndRotation(flight->launch, fx->transform()->rotation());
        muzzle->transform()->set_localScale(fx->transform()->localScale());
      }
      if (auto* effect = muzzle->GetComponent<engine::ParticleEffect>()) effect->Play();
    }
    if (flight->isEnemyDead)
      if (CameraData* cam = MainCamera())
        cam->ShakeCamera(0.5f, 1.0f, 10, 90.0f, false, engine::Ease::Unset, {});
    PlaySound(&SoundGroup::PlayFireCannon);
  });
  engine::Ref<engine::Transform> bulletT(bullet->transform());
  const engine::Vector3 end = flight->end;
  seq.Insert(
      timeDelay,
      tw::Move(bullet->transform(), end, flightTime).SetEase(engine::Ease::Linear).OnUpdate([bulletT, end] {
        // Close to the end there is no direction left to look along.
        if (bulletT && glm::length(end - bulletT->position()) > 1e-4f) bulletT->LookAt(end);
      }));

  if (flight->isClosing) {
    bulletFiring = bullet;
    if (AnimatorData* hull = shipAnimator.Get()) hull->SetActive(true);
    CameraData* cam = MainCamera();
    if (isAlly && !isSideCannon && cam) {
      cam->SetParent(nullptr);
      if (run.isCameraDelayChaseBullet) {
        // Ride along behind the ball: the offset is taken now, the chase starts just after launch.
        const engine::Vector3 rel = bullet->transform()->InverseTransformPoint(cam->transform()->position());
        engine::Ref<CameraData> camRef(cam);
        const float chase = 0.95f * flightTime;
        // The chase begins after 5% of the flight and lasts the other 95%, so both end together:
        // with a flight of 2 s it starts 0.1 s after launch and runs 1.9 s.
        seq.InsertCallback(timeDelay + 0.05f * flightTime, [camRef, bulletT, rel, chase] {
          if (!camRef || !bulletT) return;
          engine::Transform* ct = camRef->transform();
          // The world position is kept, so the camera doesn't jump when it changes its parent; the
          // local moves then start from there.
          ct->SetParent(bulletT.Get(), true);
          tw::MoveAxis(ct, 0, rel.x, chase, true).SetEase(engine::Ease::InQuad);
          tw::MoveAxis(ct, 2, rel.z - 5.0f, chase, true).SetEase(engine::Ease::InQuad);
          tw::MoveAxis(ct, 1, rel.y + 5.0f, chase, true).SetEase(engine::Ease::InQuad);
        });
      } else if (run.isCameraFollowBullet && !flight->isEnemyDead) {
        cam->SetPositionConstraint(bullet->transform());
      }
    }
    if (flight->isEnemyDead && cam)
      if (const auto* explose = shotAt->gameObject()->GetComponent<EnemyCameraExplose>()) {
        const int kind = engine::Random::Range(0, 2);
        if (engine::Transform* anchor = explose->GetRandomExploseCamera(kind)) {
          engine::Ref<engine::Transform> anchorRef(anchor);
          engine::Ref<CameraData> camRef(cam);
          // One kind cuts over at 20% of the flight time, the other at 70%: 0.4 s or 1.4 s for a
          // flight of 2 s.
          seq.InsertCallback((kind == 0 ? 0.2f : 0.7f) * flightTime, [camRef, anchorRef] {
            if (!camRef || !anchorRef) return;
            // The camera may be riding on the ball and must be let go before it is placed.
            camRef->SetParent(nullptr);
            camRef->transform()->SetPositionAndRotation(anchorRef->position(), anchorRef->rotation());
          });
        }
      }
  }

  m_BulletsInFlight.value += 1;
  seq.SetLink(engine::Ref<engine::Object>(bullet));
  seq.OnComplete([self, flight] {
    if (self) self->m_BulletsInFlight.value -= 1;
    if (flight->isClosing && self) {
      // The camera is freed from the ball before the ball goes back to the pool; otherwise it
      // would go along, with its chase still running.
      if (self->isAlly && !flight->isSideCannon)
        if (CameraData* cam = MainCamera()) {
          cam->SetParent(nullptr);
          cam->DisablePositionConstraint();
          tw::Kill(cam->transform());
        }
      if (engine::GameObject* captain = self->captainCannon.Get()) captain->SetActive(false);
    }
    // The target may be gone by now. The shooter is passed as a plain pointer and can be null,
    // which OnBulletHit checks.
    if (Ship* hit = flight->target.Get())
      hit->OnBulletHit(flight->isSideCannon, flight->damage, flight->bulletIndex, flight->bulletsCount,
                       flight->shipFireIndex, flight->totalShipFire, flight->end, self.Get());
    engine::PoolManager::Despawn(flight->bullet.Get());
    // Every bullet hands its muzzle flash back, or the copies would pile up under the ship.
    engine::PoolManager::Despawn(flight->muzzle.Get());
  });
}

void Ship::CheckAutoUseSkill(float turnDamage) {
  const HitPoint* hp = hitPoint.Get();
  if (!hp) return;
  // Reacts when the expected damage exceeds the hit points or when half or less is left: at 60 of
  // 100 it takes an expected 61, at 50 of 100 any shot will do.
  if (static_cast<float>(hp->hp) < turnDamage || hp->Ratio() <= 0.5f) {
    CheckUseSkill(skillBlockDamage);
    CheckUseSkill(skillDoubleShot);
  }
}

void Ship::CheckUseSkill(const std::shared_ptr<Skill>& skill) {
  if (!skill || !skill->IsCanUse()) return;
  // Compared by pointer: the double shot also has to set the number of balls, which Activate alone
  // wouldn't do.
  if (skill == skillDoubleShot)
    ActivateDoubleShot();
  else
    skill->Activate();
}

// ---- hits ---------------------------------------------------------------------------------

namespace {

// A copy of `fx` from the pool at `at`, played and handed back once it has played out.
engine::ParticleEffect* PlayCopy(const engine::ParticleEffect& fx, const engine::Vector3& at,
                                 const std::function<void(engine::GameObject&)>& tune) {
  engine::GameObject* copy = engine::PoolManager::Spawn(*fx.gameObject(), fx.transform()->parent());
  if (!copy) return nullptr;
  // A pooled copy may be in any state from its last use, so scale and position are set each time.
  copy->transform()->set_localScale(fx.transform()->localScale());
  copy->transform()->set_position(at);
  auto* effect = copy->GetComponent<engine::ParticleEffect>();
  if (!effect) return nullptr;
  // Before Play, so that the changed bursts are in place when the effect starts.
  if (tune) tune(*copy);
  effect->Play();
  engine::Ref<engine::GameObject> c(copy);
  // Waits for the emission and the longest-lived particle, plus half a second: duration 1 and
  // lifetime 2 give 3.5 s.
  tw::DelayedCall(std::max(0.5f, effect->duration + effect->startLifetime.max + 0.5f), [c] {
    if (c) engine::PoolManager::Despawn(c.Get());
  }).SetLink(engine::Ref<engine::Object>(copy));
  return effect;
}

}  // namespace

void Ship::OnBulletHitFx(int damageValue, const engine::Vector3& hitPos) {
  if (damageValue == 0) {
    // A miss throws up the sea beside the ship, at the water's face.
    if (const engine::ParticleEffect* splash = missSplashFx.Get())
      PlayCopy(*splash, {hitPos.x, 0.0f, hitPos.z}, {});
    return;
  }
  PlaySound(&SoundGroup::PlayBulletHitShip);
  const HitPoint* hp = hitPoint.Get();
  // Needs the hit points from before this hit, so OnBulletHit calls this method ahead of applying
  // the damage.
  if (hp && damageValue >= hp->hp) return;  // the killing hit shows the explosion instead
  engine::ParticleEffect* fx = bulletHitFx.Get();
  if (!fx) return;
  // The harder the hit, the more it throws off: sparks and planks by the share of the hull's
  // hit points it takes.
  const float share =
      hp && hp->maxHP > 0 ? std::clamp(static_cast<float>(damageValue) / hp->maxHP, 0.0f, 1.0f) : 0.2f;
  // A hit for a quarter of the maximum gives 14 + 10 = 24 to 28 sparks and 3 + 14 = 17 to 19
  // pieces per debris effect. The counts are set outright, not added to, because a pooled copy
  // still has those of its last hit.
  PlayCopy(*fx, hitPos, [share](engine::GameObject& copy) {
    if (auto* sparks = copy.GetComponent<engine::ParticleEffect>(); sparks && !sparks->bursts.empty()) {
      const int n = 14 + static_cast<int>(std::lround(40.0f * share));
      sparks->bursts.front().minCount = n;
      sparks->bursts.front().maxCount = n + 4;
    }
    for (engine::Transform* child : copy.transform()->children())
      if (auto* debris = child->gameObject()->GetComponent<engine::ParticleEffect>();
          debris && !debris->bursts.empty()) {
        const int n = 3 + static_cast<int>(std::lround(56.0f * share));
        debris->bursts.front().minCount = n;
        debris->bursts.front().maxCount = n + 2;
      }
  });
}

void Ship::OnBulletHit(bool isSideCannon, int damageValue, int bulletIndex, int totalBullet,
                       int shipFireIndex, int totalShipFire, const engine::Vector3& hitPos, Ship* shooter) {
  OnBulletHitFx(damageValue, hitPos);
  bool isLast = false;
  if (shooter) {
    shooter->countBulletHit += 1;
    // Counts landings and doesn't look at the ball's number, since delays can be shuffled and
    // balls needn't land in numbered order.
    isLast = shooter->countBulletHit == totalBullet && shipFireIndex == totalShipFire;
  }
  bool reaction = false;
  if (isAlly) {
    AllyTakeDamage(damageValue, isLast);
    // An ally reacts to the first ball of the first ship, an enemy to the last ball of the volley,
    // so each shakes once per turn at most.
    reaction = bulletIndex == 1 && shipFireIndex == 1 && damageValue > 0;
  } else {
    EnemyTakeDamage(damageValue, isLast, isSideCannon);
    // A surviving enemy leads on to the next camera. Side-cannon volleys don't raise these events.
    if (isLast && !isSideCannon && IsAlive()) {
      if (shooter && shooter->isOnStreak)
        EventController::RaiseEvent(GamePlayEvents::CAMERA_CANNON_STREAK);
      else
        EventController::RaiseEventDelay(delayMoveCameraEnemy, GamePlayEvents::CAMERA_ENEMY_SHIP);
    }
    reaction = isLast && damageValue > 0;
  }
  if (!reaction) return;
  // A ship that has just been sunk isn't shaken; its loose objects still fly off.
  if (IsAlive()) ShakeOnHit();
  ExploseObjects();
  if (AnimatorData* hull = shipAnimator.Get()) {
    // The hull is part of this ship and goes with it: a plain pointer keeps the listener
    // small enough to be copied without a heap block.
    hull->SetCallback([this](int) { ShowBurn(); });
    hull->SetTrigger("hit");
  }
}

void Ship::EnemyTakeDamage(int damageValue, bool isLastBullet, bool isSideCannon) {
  HitPoint* hp = hitPoint.Get();
  if (!hp) return;
  Damage record(damageValue, damageValue == 0 ? DamageType::Miss : DamageType::Normal);
  // The ball counts as zero damage, and the Blocked type makes the damage text read "BLOCKED"
  // rather than "MISS".
  if (skillBlockDamage->isActive) {
    record = Damage(0, DamageType::Blocked);
    damageValue = 0;
  }
  // Asked before TakeDamage lowers the hit points. It stays true for a ship already at zero, so if
  // the first of two balls kills, the second still gets here and, being the last, calls
  // SetShipDead.
  const bool willDie = hp->IsDeadAfter(damageValue);
  const float delay = hp->TakeDamage(record, false, true, false);
  if (willDie) {
    // Moves the wreck off its ship layer; OnEnable puts it back when the ship is used again.
    ChangeLayer("Terrain");
    if (isLastBullet) SetShipDead();
    return;
  }
  if (!isLastBullet) return;
  engine::Ref<Ship> self(this);
  // The turn goes on once the HP bar has finished moving.
  Delay(delay, [self, isSideCannon] {
    if (!self || !self->IsAlive()) return;
    const Ship* ally = self->target.Get();
    // With side cannons the ally's turn only ends after their volley.
    if (ally && ally->IsHaveSideCannons() && !isSideCannon) return;
    // The block is used up at the end of the turn and not at the first ball, so it covers the
    // whole volley.
    self->skillBlockDamage->UseDone();
    EventController::RaiseEventDelay(1.0f, GamePlayEvents::ALLY_SHIP_SHOOT_COMPLETE);
  });
}

void Ship::AllyTakeDamage(int damageValue, bool isLastBullet) {
  HitPoint* hp = hitPoint.Get();
  if (!hp) return;
  hp->TakeDamage(Damage(damageValue, damageValue == 0 ? DamageType::Miss : DamageType::Normal), true, true,
                 false);
  // Earlier balls only lower the hit points. Even if one of them sinks the ship, its death waits
  // for the last.
  if (!isLastBullet) return;
  engine::Ref<Ship> self(this);
  Delay(0.0f, [self] {
    if (!self) return;
    if (!self->IsAlive())
      self->SetShipDead();
    else
      EventController::RaiseEventDelay(TweenScale().delayAfterShipInfo, GamePlayEvents::START_NEW_TURN);
  });
}

// ---- death --------------------------------------------------------------------------------

void Ship::SetShipDead() {
  m_IsCanFire = false;
  for (auto& d : deadFx)
    if (engine::ParticleEffect* fx = d.Get()) {
      fx->gameObject()->SetActive(true);
      fx->Play();
    }
  const Tarsk::Game* game = BaseController::Game();
  const bool tankAttack = game ? game->isTankAttack : true;
  // Here an enemy sinks first, after a second of explosion, and PlayAniDead calls onShipDead at
  // the end. In all other cases onShipDead is called right away.
  if (IsEnemy() && !tankAttack) {
    engine::Ref<Ship> self(this);
    Delay(1.0f, [self] {
      if (!self) return;
      self->PlayAniDead(false, {});
      PlaySound(&SoundGroup::PlayShipSink);
    });
    return;
  }
  if (onShipDead) onShipDead();
}

void Ship::PlayAniDead(bool isReverse, Callback onCompleted) {
  AnimatorData* hull = shipAnimator.Get();
  engine::Ref<Ship> self(this);
  // The way out for both directions: a revive calls onCompleted, a death calls onShipDead and
  // leaves onCompleted alone.
  auto finish = [self, isReverse, onCompleted] {
    if (!self) return;
    if (AnimatorData* h = self->shipAnimator.Get()) {
      h->SetApplyRootMotion(false);
      h->SetSpeed(1.0f);
    }
    if (isReverse) {
      if (onCompleted) onCompleted();
    } else if (self->onShipDead) {
      self->onShipDead();
    }
  };
  if (!hull || !hull->animator) {
    // Without an animation there is no end to wait for, but the battle still has to hear of it.
    finish();
    return;
  }
  hull->SetActive(true);
  hull->SetApplyRootMotion(!isReverse);
  const float sink = TweenScale().shipSink;
  // The scale stretches time, so the speed is its inverse: 2 plays at half speed. A scale of 0 or
  // less plays at normal speed.
  hull->SetSpeed(sink > 0.0f ? 1.0f / sink : 1.0f);
  engine::Ref<AnimatorData> h(hull);
  hull->SetCallback([h, finish](int) {
    // Removed first, so that a later animation event can't report the same end twice.
    if (h) h->SetCallback({});
    finish();
  });
  hull->SetTrigger(isReverse ? "bossrevive" : isBoss ? "bossdead" : "dead");
}

void Ship::ExploseObjects() {
  const engine::ParticleEffect* fx = bulletHitFx.Get();
  const engine::Vector3 centre = fx ? fx->transform()->position() : transform()->position();
  std::vector<ExploseItem*> items;
  gameObject()->GetComponentsInChildren<ExploseItem>(items);
  for (ExploseItem* item : items) item->StartExplose(centre);
}

// Keeps the centre and blows up the parts held by ExploseMultiParts. The turret is not thrown
// here: the overload without parameters does that, using the centre stored by this one, so this
// must be called first.
void Ship::ExploseHead(const engine::Vector3& explosePos) {
  m_ExplosePos = explosePos;
  StartExplose();
}

void Ship::StartExplose() {
  // Wheels would otherwise go on rolling while the parts fly.
  StopRoll();
  exploseMulties = gameObject()->GetComponentInChildren<ExploseMultiParts>();
  if (ExploseMultiParts* parts = exploseMulties.Get()) parts->SetExplose();
}

void Ship::RevertExplose(Callback onComplete) {
  exploseMulties = gameObject()->GetComponentInChildren<ExploseMultiParts>();
  ExploseMultiParts* parts = exploseMulties.Get();
  if (!parts) {
    // With nothing to put back together, the caller is told at once.
    if (onComplete) onComplete();
    return;
  }
  parts->RevertExplose(timeRevert, easeRevert, std::move(onComplete));
}

void Ship::RevertExploseTest() {
  exploseMulties = gameObject()->GetComponentInChildren<ExploseMultiParts>();
  if (ExploseMultiParts* parts = exploseMulties.Get()) parts->RevertExplose(5.0f, engine::Ease::InQuart, {});
}

void Ship::ExploseHead() {
  engine::Transform* turret = TurretTransform();
  if (!turret) return;
  // The turret's place is noted while it still hangs on the ship; ResetTankHead needs it to put
  // the turret back.
  tankHeadParent = turret->parent();
  tankHeadPos = turret->localPosition();
  tankHeadRot = turret->localEulerAngles();
  StartExplose(m_ExplosePos);
}

void Ship::StartExplose(const engine::Vector3& exploseCenter) {
  engine::Rigidbody* head = tankHead.Get();
  if (!head) return;
  m_TankHeadDetached.value = true;
  engine::Transform* turret = head->transform();
  // Detached with its world position kept, so the turret starts its flight from where it sits.
  turret->SetParent(nullptr, true);
  head->mass = 1.0f;
  head->isKinematic = false;
  // Gravity is off because the tween below drives the fall.
  head->useGravity = false;
  head->detectCollisions = false;
  engine::Vector3 away = turret->position() - exploseCenter;
  // A centre right at the turret gives no direction, so it goes straight up.
  away = glm::length(away) > 1e-6f ? glm::normalize(away) : engine::axis::kUp;
  // 100 units per second away from the centre, plus an upward share between 28.8 and 57.6.
  head->velocity = away * 100.0f + engine::axis::kUp * (48.0f * engine::Random::Range(0.6f, 1.2f));
  head->AddRelativeTorque(RandomUnitVector() * 100.0f);
  engine::Ref<engine::Rigidbody> body(head);
  // Pulls the vertical speed down evenly to -50 within 2 s, leaving the sideways speed alone. The
  // body is the tween's target, by which ResetTankHead finds and stops it.
  tw::To([body] { return body ? body->velocity.y : 0.0f; },
         [body](float y) {
           if (body) body->velocity.y = y;
         },
         -50.0f, 2.0f)
      .SetEase(engine::Ease::Linear)
      .SetTarget(head)
      .SetLink(engine::Ref<engine::Object>(head));
}

void Ship::ResetTankHead() {
  engine::Rigidbody* head = tankHead.Get();
  if (!head) return;
  // The fall must end first, or it would keep writing a speed into the restored turret.
  tw::Kill(head);
  m_TankHeadDetached.value = false;
  engine::Transform* turret = head->transform();
  // The world position isn't kept, as the saved local position and angles are set below.
  turret->SetParent(tankHeadParent.Get(), false);
  head->velocity = engine::Vector3(0.0f);
  head->angularVelocity = engine::Vector3(0.0f);
  head->useGravity = false;
  head->isKinematic = true;
  turret->set_localPosition(tankHeadPos);
  turret->set_localEulerAngles(tankHeadRot);
}

// ---- lifecycle ----------------------------------------------------------------------------

void Ship::OnEnable() {
  // A pooled ship sails into its next level as a fresh one: it has not fired there yet (the
  // screen offers the upgrades only before the first volley).
  fireTurnCount = 0;
  if (ExploseMultiParts* parts = exploseMulties.Get()) parts->ResetIntact();
  // The saved place is filled in when the turret is thrown, so a turret that never left isn't
  // touched.
  if (m_TankHeadDetached.value) ResetTankHead();
  // A wreck put on the terrain layer becomes a target again.
  const int terrain = engine::LayerMask::NameToLayer("Terrain");
  // Compared with the terrain layer, so a ship on any other layer keeps it.
  if (terrain >= 0 && gameObject()->layer() == terrain) ChangeLayer("Ship");
}

void Ship::OnDestroy() {
  // The routine holds a plain pointer to this ship and must not outlive it.
  StopRandomMove();
  m_TweenLookAtShip.value.Kill();
  m_ShakeTween.value.Kill();
}

void Ship::OnCloned(const engine::CloneMap& map) {
  target = map.Remap(target);
  hitPoint = map.Remap(hitPoint);
  sniper = map.Remap(sniper);
  cannon = map.Remap(cannon);
  shipFlag = map.Remap(shipFlag);
  // The copied pointers still lead to the source's skills. Without objects of its own, the clone
  // would use up the skills of the ship it was made from.
  skillDoubleShot = std::make_shared<Skill>(*skillDoubleShot);
  skillFullHeal = std::make_shared<Skill>(*skillFullHeal);
  skillBlockDamage = std::make_shared<Skill>(*skillBlockDamage);
  skillRevive = std::make_shared<Skill>(*skillRevive);
  mainRender = map.Remap(mainRender);
  shipAnimator = map.Remap(shipAnimator);
  gunManAnimator = map.Remap(gunManAnimator);
  for (auto& c : crewAnimators) c = map.Remap(c);
  cannonCameraObj = map.Remap(cannonCameraObj);
  bulletCameraObj = map.Remap(bulletCameraObj);
  waitEnemyCameraObj = map.Remap(waitEnemyCameraObj);
  winCameraObj = map.Remap(winCameraObj);
  cannonMuzzleFx = map.Remap(cannonMuzzleFx);
  bulletHitFx = map.Remap(bulletHitFx);
  missSplashFx = map.Remap(missSplashFx);
  for (auto& d : deadFx) d = map.Remap(d);
  for (auto& b : burnFx) b = map.Remap(b);
  waterFlowing = map.Remap(waterFlowing);
  waterFoamLine = map.Remap(waterFoamLine);
  bulletTemplate = map.Remap(bulletTemplate);
  bulletTarget = map.Remap(bulletTarget);
  bulletStartPos = map.Remap(bulletStartPos);
  captainCannon = map.Remap(captainCannon);
  tankHead = map.Remap(tankHead);
  tankBody = map.Remap(tankBody);
  tankHeadParent = map.Remap(tankHeadParent);
  for (auto& e : exploseObjs) e = map.Remap(e);
  bulletFiring = map.Remap(bulletFiring);
  exploseMulties = map.Remap(exploseMulties);
}

}  // namespace Tarsk
