#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "battle/ship.hpp"
#include "battle/ship_sniper.hpp"
#include "data/config/sniper_config.hpp"
#include "data/game.hpp"
#include "framework/base_behaviour.hpp"
#include "platform/anim/camera.hpp"
#include "platform/anim/raycast_hit.hpp"
#include "platform/anim/sprite_renderer.hpp"
#include "platform/anim/world_text.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"

namespace Tarsk {

// The sniper reticle: follows the finger's drag on the plane of the enemy, wobbles by
// itself, stays inside a circle around the enemy, and works out from where the aim line
// passes the nearest marker how strong the shot will be.
class AimSniper : public BaseBehaviour {
  ENGINE_COMPONENT(AimSniper)

 public:
  // Display
  engine::Ref<engine::SpriteRenderer> spriteRender;
  engine::Ref<engine::WorldText> txtDamage;
  engine::Ref<engine::Transform> newAim;
  engine::Ref<engine::WorldText> newTxtDamage;
  engine::Ref<engine::SpriteRenderer> newTxtDamageBG;
  std::vector<engine::Color> damageColors;

  // Control
  bool isControlDrag = false;
  bool isTestDrag = false;
  bool isTapHold = false;
  bool isMoveByDirect = false;
  bool isLimitByBound = false;
  bool isMiss = false;

  // Tuning
  float dragScale = 1.0f;
  float dragSpeed = 1.0f;
  float dragSpeedOnSide = 100.0f;
  float dragMin = 0.1f;
  float shakeSpeed = 1.0f;
  float shakeChangeTime = 1.0f;
  engine::Vector2 boundDist{1.0f, 1.0f};
  engine::Vector2 boundDistBoss{1.0f, 1.0f};
  std::uint32_t layerMask = 0xFFFFFFFFu;
  float distMaxDamage = 25.0f;
  float damageDistScale = 5.0f;

  // Links
  engine::Ref<engine::Transform> initTransform;
  engine::Ref<engine::Camera> inputCamera;
  engine::Ref<Ship> allyShip;
  engine::Ref<Ship> enemyShip;
  engine::Ref<ShipSniper> targetSniper;
  engine::Ref<engine::Transform> dragMoveTarget;
  std::function<void()> onStartDrag;

  // Working values
  engine::Vector3 dragOldPos{0.0f};
  engine::Vector3 dragDirect{0.0f};
  engine::Vector3 targetPos{0.0f};
  engine::Vector3 inputViewPos{0.0f};
  engine::Vector3 shakeDirect{0.0f};
  float curShakeTime = 0.0f;

  // Room for a ray through the whole fleet (hulls, parts, fragments) before the first aim.
  AimSniper() { m_Hits.reserve(64); }
  AimSniper(const AimSniper& o) = default;

  engine::Vector3 Position() const { return transform()->position(); }
  engine::WorldText* TxtDamage() const;

  void ApplyAim();
  void ApplyConfig(const SniperConfig& config);
  void ApplyGameSetting(const Tarsk::Game& game);
  void SetTargetEnemy(Ship* enemy);
  void DoScaleNewAim(float duration);
  void CreatInitTransform();
  void SetTransformInit();

  void UpdatePosition(float deltaTime);
  void UpdateShake(float deltaTime);
  void BoundTarget();
  void ShowDamage();
  float CalculateDamageScale(const engine::Vector3& point, const engine::Vector3& marker,
                             float maxDist) const;
  void CalculateMissPos();
  void SetInitDrag();
  void SetTextDamage(int damage);
  void SetAimColor(float damageScale);
  bool IsMoveByDirect(const engine::Camera& camera);
  engine::Vector3 GetMousePos(const engine::Camera& camera);
  engine::Vector3 GetWorldPosOnPlane(const engine::Camera& camera, const engine::Vector2& screen) const;
  bool IsTapHold() const;

  void OnCloned(const engine::CloneMap& map) override;

 private:
  static bool IsBossLevel();

  std::vector<engine::RaycastHit> m_Hits;  // the aim ray's hits, kept between frames
};

}  // namespace Tarsk
