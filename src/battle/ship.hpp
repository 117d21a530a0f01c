#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "battle/animator_data.hpp"
#include "battle/camera_data.hpp"
#include "battle/cannon.hpp"
#include "battle/explose_multi_parts.hpp"
#include "battle/hit_point.hpp"
#include "battle/ship_flag.hpp"
#include "battle/ship_sniper.hpp"
#include "battle/skill.hpp"
#include "data/arena_info.hpp"
#include "data/config/enemy_power.hpp"
#include "framework/base_behaviour.hpp"
#include "platform/anim/material.hpp"
#include "platform/anim/mesh_renderer.hpp"
#include "platform/anim/not_copied.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/anim/rigidbody.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/transform.hpp"
#include "platform/routine/routine_scheduler.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tween.hpp"

namespace Tarsk {

// A warship of the battle, the player's and the enemies' alike: its combat numbers, its
// volleys at the target, the hits it takes and everything its model plays (facing, turret,
// recoil, bullets, burning, sinking, blowing apart). The battle flow decides whose turn it
// is; the ship decides how a volley unfolds and reports its end by events and onShipDead.
class Ship : public BaseBehaviour {
  ENGINE_COMPONENT(Ship)

 public:
  using Callback = std::function<void()>;

  static constexpr float kLookAtSeconds = 1.5f;
  static constexpr float kBulletSpacing = 0.3f;  // between the bullets of one volley
  static constexpr int kSideCannonColumns = 5;

  // Identity and links
  bool isAlly = false;
  bool isBoss = false;
  engine::Ref<Ship> target;
  engine::Ref<HitPoint> hitPoint;
  engine::Ref<ShipSniper> sniper;
  engine::Ref<Cannon> cannon;
  engine::Ref<ShipFlag> shipFlag;

  // Combat state
  int damage = 0;
  int bulletsPerTurn = 1;
  int sideCannonsCount = 0;
  int fireTurnCount = 0;
  int countBulletHit = 0;
  bool isOnStreak = false;
  bool m_IsCanFire = false;
  // Shared records: a ship changed mid-level takes over the remaining uses.
  std::shared_ptr<Skill> skillDoubleShot = std::make_shared<Skill>();
  std::shared_ptr<Skill> skillFullHeal = std::make_shared<Skill>();
  std::shared_ptr<Skill> skillBlockDamage = std::make_shared<Skill>();
  std::shared_ptr<Skill> skillRevive = std::make_shared<Skill>();
  Callback onShipDead;
  float delayMoveCameraEnemy = 0.0f;

  // Model parts
  engine::Ref<engine::MeshRenderer> mainRender;
  std::vector<engine::Material> mainMaterials;
  engine::Ref<AnimatorData> shipAnimator;
  engine::Ref<AnimatorData> gunManAnimator;
  std::vector<engine::Ref<AnimatorData>> crewAnimators;
  engine::Ref<engine::Transform> cannonCameraObj;
  engine::Ref<engine::Transform> bulletCameraObj;
  engine::Ref<engine::Transform> waitEnemyCameraObj;
  engine::Ref<engine::Transform> winCameraObj;
  engine::Ref<engine::ParticleEffect> cannonMuzzleFx;
  engine::Ref<engine::ParticleEffect> bulletHitFx;
  // The water a shot throws up where it misses.
  engine::Ref<engine::ParticleEffect> missSplashFx;
  std::vector<engine::Ref<engine::ParticleEffect>> deadFx;
  std::vector<engine::Ref<engine::ParticleEffect>> burnFx;
  engine::Ref<engine::ParticleEffect> waterFlowing;
  engine::Ref<engine::GameObject> waterFoamLine;
  engine::Ref<engine::GameObject> bulletTemplate;
  engine::Ref<engine::Transform> bulletTarget;
  engine::Ref<engine::Transform> bulletStartPos;
  engine::Ref<engine::GameObject> captainCannon;
  engine::Ref<engine::Rigidbody> tankHead;
  engine::Ref<engine::Transform> tankBody;
  engine::Ref<engine::Transform> tankHeadParent;
  engine::Vector3 tankHeadPos{0.0f};
  engine::Vector3 tankHeadRot{0.0f};
  engine::Vector3 m_ExplosePos{0.0f};

  // Tuning
  float timePushBack = 0.1f;
  engine::Ease easePushBack = engine::Ease::Unset;  // unset: the tween library's default
  float timeReturn = 0.3f;
  engine::Ease easeReturn = engine::Ease::Unset;
  float timeRevert = 5.0f;
  engine::Ease easeRevert = engine::Ease::InQuart;
  float forceValue = 10.0f;   // kept with the model; nothing reads it
  float forceRadius = 10.0f;  // kept with the model; nothing reads it
  int lastDamageGet = 0;
  std::vector<engine::Ref<engine::Rigidbody>> exploseObjs;

  // Run-time handles
  engine::Ref<engine::GameObject> bulletFiring;
  engine::Ref<ExploseMultiParts> exploseMulties;

  // Properties
  bool IsEnemy() const { return !isAlly; }
  bool IsCanFire() const { return m_IsCanFire; }
  bool IsHaveSideCannons() const { return sideCannonsCount > 0; }
  bool IsCanUseHeal() const;
  bool IsAlive() const;

  // Set-up
  void SetDamage(int value);
  void SetHitPoint(int hp);
  void SetSkill();
  void SetSkillCount(const EnemyPower& power);
  void CloneSkill(const Ship& other);
  void SetBulletFire(int bullets);
  void ActivateDoubleShot();
  void SetMainRenderMaterial(int level);
  void SetMainRenderMaterial(const engine::Material& material);
  void SetArenaInfo(bool active, const ArenaInfo& info);
  void SetOnStreak(bool on) { isOnStreak = on; }
  void SetCanFire(bool on) { m_IsCanFire = on; }
  void SetSideCannons(int count) { sideCannonsCount = count; }
  void ResetCountBulletHit() { countBulletHit = 0; }
  void ChangeLayer(std::string_view layerName);
  void ActiveWaterFlowing(bool active);
  void SetActiveWaterFoamLine(bool on);
  void ShowTankHead(bool show);
  void SetHixFxPosY(float y);
  engine::Vector3 GetCoinCollectPos() const;

  // Looks
  void RandomIdleState();
  void ShowBurn();
  void ShowNoBurn();
  void ShowCrewCheer();

  // Movement
  void LookAtShip(Ship* lookTarget, Callback callback = {});
  void Move(const engine::Vector3& from, const engine::Vector3& to, float time, Callback callback = {});
  void RandomMove();
  void StopRandomMove();
  void RotateTankHead(float time, const engine::Vector3& endPos, engine::TweenCallback onComplete = {});
  void Recoil();
  void ShakeOnHit();
  void Roll();
  void StopRoll();

  // Firing and hits
  void StartAnimFireCannon(engine::TweenCallback callback);
  void StartFireCannon(int shipFireIndex, int totalShipFire, float baseTimeDelay);
  void StartFireSideCannon(int shipFireIndex, int totalShipFire, float baseTimeDelay);
  void FireBullet(bool isSideCannon, int bulletIndex, int shipFireIndex, int totalShipFire,
                  float powerBarValue, float timeDelay,
                  std::optional<engine::Vector3> endPosPass = std::nullopt);
  int GetPowerDamage(float powerBarValue);
  engine::Vector3 GetBulletTargetPos(int damageValue);
  void CheckAutoUseSkill(float turnDamage);
  void CheckUseSkill(const std::shared_ptr<Skill>& skill);
  void OnBulletHit(bool isSideCannon, int damageValue, int bulletIndex, int totalBullet, int shipFireIndex,
                   int totalShipFire, const engine::Vector3& hitPos, Ship* shooter);
  void OnBulletHitFx(int damageValue, const engine::Vector3& hitPos);
  void EnemyTakeDamage(int damageValue, bool isLastBullet, bool isSideCannon);
  void AllyTakeDamage(int damageValue, bool isLastBullet);

  // Death and destruction
  void SetShipDead();
  void PlayAniDead(bool isReverse, Callback onCompleted);
  void ExploseObjects();
  void ExploseHead(const engine::Vector3& explosePos);
  void StartExplose();
  void RevertExplose(Callback onComplete);
  void RevertExploseTest();
  // The variant for models with a detachable turret.
  void ExploseHead();
  void StartExplose(const engine::Vector3& exploseCenter);
  void ResetTankHead();

  // Stops every tween this ship runs (pose, turret, shake, look-at, drift).
  void StopAllTweens();
  // Bullets of this ship still in the air.
  int bulletsInFlight() const { return m_BulletsInFlight.value; }
  bool isLookingAtShip() const { return m_TweenLookAtShip.value.IsActive(); }

  // A pooled copy comes back whole: fragments re-assembled and the turret in its seat.
  void OnEnable() override;
  void OnDestroy() override;
  // A copy owns fresh skill records (the template's are only defaults).
  void OnCloned(const engine::CloneMap& map) override;

 private:
  // What a volley is fired with once the turret has turned.
  struct VolleyAim {
    engine::Vector3 targetPos;
    float power;
    float baseTimeDelay;
    std::int16_t shipFireIndex;
    std::int16_t totalShipFire;
  };

  static engine::Routine RandomMoveRoutine(Ship* ship);

  engine::Transform* TurretTransform() const;
  float EnemyPowerBarValue() const;
  float RunPowerBarValue() const;
  // A call after `seconds` of real time, dropped if this ship is destroyed first.
  engine::Tween Delay(float seconds, engine::TweenCallback callback);
  static CameraData* MainCamera();
  void FireVolley(int shipFireIndex, int totalShipFire, float baseTimeDelay, float powerBarValue,
                  const engine::Vector3& targetPos);

  // Running state: a copy starts without any.
  engine::NotCopied<engine::Sequence> m_TweenLookAtShip;
  engine::NotCopied<engine::Sequence> m_ShakeTween;
  engine::NotCopied<engine::RoutineId> m_RandomMoveCorou;
  engine::NotCopied<engine::Tween> m_RandomMoveTween;
  engine::NotCopied<int> m_BulletsInFlight;
  engine::NotCopied<bool> m_TankHeadDetached;
  engine::NotCopied<std::vector<engine::ParticleEffect*>> m_Fires;  // ShowBurn's draw
  engine::NotCopied<engine::TweenCallback> m_OnGunnerFire;          // StartAnimFireCannon's callback
};

}  // namespace Tarsk
