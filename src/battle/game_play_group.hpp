#pragma once

#include <functional>
#include <vector>

#include "battle/aim_sniper.hpp"
#include "battle/camera_data.hpp"
#include "battle/effects_data.hpp"
#include "battle/enemy_ship_position.hpp"
#include "battle/map_move.hpp"
#include "battle/ship.hpp"
#include "framework/base_behaviour.hpp"
#include "framework/event_receivers.hpp"
#include "framework/pool.hpp"
#include "platform/anim/material.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/anim/water_surface.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/tween/tween.hpp"

namespace Tarsk {

// Owns the battle scene: ship templates and live ships (the ally, the enemies, the target),
// the cameras, maps and water, the coin pile that flies to the player and the victory
// effects. The battle flow asks it for ships; it keeps who is targeted.
class GamePlayGroup : public BaseBehaviour, public IGroup {
  ENGINE_COMPONENT(GamePlayGroup)

 public:
  // Shows step `step` of `count` of the gold counting from `goldFrom` to `goldTo` (the HUD installs it).
  using SplitGoldHandler = std::function<void(int goldFrom, int goldTo, int step, int count)>;

  engine::Ref<CameraData> mainCamera;
  engine::Ref<CameraData> mainCameraNewMainUI;
  engine::Ref<Ship> ally;
  engine::Ref<Ship> enemy;
  engine::Ref<Ship> normalBoss;
  engine::Ref<Ship> flyingDutchman;
  std::vector<engine::Ref<Ship>> listTemplateShips;
  std::vector<engine::Material> listMaterialShips;
  // The models of the simple ship-progress list, in its order (the progress view shows them).
  std::vector<engine::Ref<Ship>> listSingleShips;
  engine::Ref<engine::GameObject> coinCollect;
  engine::Ref<engine::Transform> coinMoveTarget;
  engine::Ref<EffectsData> victoryFX;
  engine::Ref<engine::WaterSurface> water;
  engine::Ref<engine::WaterSurface> waterV1;
  engine::Ref<engine::GameObject> flatWater;
  engine::Ref<engine::GameObject> levelIsland;
  engine::Ref<engine::GameObject> maps;
  engine::Ref<AimSniper> aimSniper;
  engine::Ref<CameraData> cameraSniperTarget;
  engine::Ref<CameraData> cameraSniperInput;
  engine::Ref<MapMove> mapMove;
  engine::Ref<engine::ParticleEffect> psRecovery;
  SplitGoldHandler onSplitGold;

  // Run state
  engine::Ref<Ship> m_AllyShipTemplate;
  engine::Ref<Ship> m_EnemyShipTemplate;
  std::vector<engine::Ref<Ship>> listEnemy;
  std::vector<engine::Ref<Ship>> listEnemyDead;
  engine::Ref<engine::GameObject> currentCoinObj;
  engine::Ref<engine::GameObject> defaultMap;
  std::vector<engine::Ref<engine::GameObject>> listRandomMap;
  engine::Ref<engine::GameObject> curRandomMap;
  engine::Ref<engine::WaterSurface> curWater;

  GamePlayGroup() = default;
  GamePlayGroup(const GamePlayGroup& o) = default;

  void LocateGroup() override { Pool::Set<GamePlayGroup>(this); }

  EnemyShipPosition* GetEnemyShipPosition() { return SingleGetChild<EnemyShipPosition>(true); }
  engine::Vector3 m_CenterPos() const;

  // Set-up
  void InitShipTemplate();
  void SetupMainCamera();
  void SetupWater();
  void ToggleWater();
  void ToggleIsland();
  bool IsHaveWater() const;
  bool IsHaveIsland() const;

  // Level
  void InitNewLevel();
  void ClearOldShips();
  void RandomMap();
  void ActiveRandomMap();

  // Ships
  Ship* GetAllyTemplateShip();
  const engine::Material* GetAllyMaterialShip() const;
  Ship* GetEnemyTemplateShip();
  Ship* CloneNewShip(bool isAlly, int maxShip);
  void ChangeNewAllyShip();
  void SetEnemy(int index, bool lookAtShip);
  void SelectNextEnemy();
  void SelectPrevEnemy();
  void OnEnemyDead();
  void OnEnemyDead(Ship* deadEnemy);
  void OnAllyDead();
  // Index of the target among the living enemies, -1 without one.
  int CurrentEnemyIndex() const;

  // Effects
  void ShowCoinCollect(int goldFrom, int addGold, std::function<void()> callback);
  void HideCoinCollect();
  void ShowVictoryEffects();
  void HideVictoryEffects();
  void SetActiveSniperTarget(bool active);
  void SetSniperParent(engine::Transform* parent);

  void OnCloned(const engine::CloneMap& map) override;

 private:
  // Puts every coin of a pooled pile back where the template has it.
  void ResetCoins(engine::GameObject* pile) const;
  int SimpleProgressEntryCount() const;

  engine::Sequence m_CoinSequence;
};

}  // namespace Tarsk
