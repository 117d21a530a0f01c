/*
 * Keeps the battle scene's ships, maps, water and effects. InitShipTemplate turns the placed ships
 * into hidden templates and has to come before any cloning. InitNewLevel then clears the last
 * level and picks a map, and CloneNewShip spawns pooled copies into ally and listEnemy. SetEnemy
 * keeps the target valid whenever the living list changes; a sunk ship moves to listEnemyDead,
 * where the coin effect and the next clean-up still find it. What gets spawned or shown depends on
 * the flags of Game and the player's progress, which are read anew at each call.
 */
#include "battle/game_play_group.hpp"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "data/config/game_config.hpp"
#include "data/config/simple_progress_config.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "framework/utils/random_helper.hpp"
#include "framework/utils/random_utils.hpp"
#include "platform/core/game_object.hpp"
#include "platform/log/log.hpp"
#include "platform/pool/pool_manager.hpp"
#include "platform/tween/transform_tweens.hpp"
#include "platform/tween/tweens.hpp"

namespace Tarsk {

namespace tw = engine::tween;

// Defined here, where the full type is known; it finds the group that LocateGroup put in the pool.
GamePlayGroup* BaseController::GamePlay() { return Pool::Get<GamePlayGroup>(); }

namespace {

// The list must not be empty, since the upper bound would then be -1, below the lower one. With 4
// entries, index 7 gives 3 and index -1 gives 0.
template <class T>
int ClampIndex(int index, const std::vector<T>& list) {
  return std::clamp(index, 0, static_cast<int>(list.size()) - 1);
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

}  // namespace

// A missing ship counts as the origin. With the enemy at x 10 and the ally at x -4 the result is
// 3; without the ally it is 5.
engine::Vector3 GamePlayGroup::m_CenterPos() const {
  const Ship* e = enemy.Get();
  const Ship* a = ally.Get();
  const engine::Vector3 ep = e ? e->transform()->position() : engine::Vector3(0.0f);
  const engine::Vector3 ap = a ? a->transform()->position() : engine::Vector3(0.0f);
  return (ep + ap) * 0.5f;
}

// ---- set-up -------------------------------------------------------------------------------

void GamePlayGroup::InitShipTemplate() {
  m_AllyShipTemplate = ally;
  m_EnemyShipTemplate = enemy;
  if (Ship* s = ally.Get()) s->gameObject()->SetActive(false);
  if (Ship* s = enemy.Get()) s->gameObject()->SetActive(false);
  if (Ship* s = normalBoss.Get()) s->gameObject()->SetActive(false);
  // The live references are emptied so that ClearOldShips can't hand the templates to the pool as
  // if they were spawned copies.
  ally = nullptr;
  enemy = nullptr;
}

void GamePlayGroup::SetupMainCamera() {
  const Tarsk::Game* game = BaseController::Game();
  if (!game || !game->isHaveNewMainUI) return;
  CameraData* cam = mainCamera.Get();
  const CameraData* pose = mainCameraNewMainUI.Get();
  // Only the pose is taken over: mainCamera stays the camera in use and starts from where the
  // other one stands.
  if (cam && pose) cam->SetInitTransform(*pose->transform());
}

void GamePlayGroup::SetupWater() {
  const Tarsk::Game* game = BaseController::Game();
  engine::Log::Warning(std::string("SetupWater : ") + (game ? "true" : "false"));
  engine::Log::Warning(std::string("water : ") + (water ? "true" : "false"));
  engine::Log::Warning(std::string("waterV1 : ") + (waterV1 ? "true" : "false"));
  // Version 0 shows water and version 1 shows waterV1. Any other number hides both, and curWater
  // then falls to waterV1.
  const int version = game ? game->waterVersion : 0;
  if (engine::WaterSurface* w = water.Get()) w->gameObject()->SetActive(version == 0);
  if (engine::WaterSurface* w = waterV1.Get()) w->gameObject()->SetActive(version == 1);
  engine::WaterSurface* w0 = water.Get();
  curWater = (w0 && w0->gameObject()->activeSelf()) ? water : waterV1;
}

// The flat water is the opposite of the real surface, so exactly one of the two is switched on
// after a toggle.
void GamePlayGroup::ToggleWater() {
  engine::WaterSurface* w = water.Get();
  if (!w) return;
  const bool on = !w->gameObject()->activeSelf();
  w->gameObject()->SetActive(on);
  SetActive(flatWater, !on);
}

void GamePlayGroup::ToggleIsland() {
  if (engine::GameObject* island = levelIsland.Get()) island->SetActive(!island->activeSelf());
}

bool GamePlayGroup::IsHaveWater() const {
  const engine::WaterSurface* w = water.Get();
  return w && w->gameObject()->activeSelf();
}

bool GamePlayGroup::IsHaveIsland() const {
  const engine::GameObject* island = levelIsland.Get();
  return island && island->activeSelf();
}

// ---- level --------------------------------------------------------------------------------

void GamePlayGroup::InitNewLevel() {
  ClearOldShips();
  HideCoinCollect();
  HideVictoryEffects();
  RandomMap();
}

void GamePlayGroup::ClearOldShips() {
  // The target is also among the living: each ship goes back once.
  std::vector<Ship*> ships;
  // Keyed by the raw pointer, because ally, enemy and both lists may refer to the same ship and a
  // second Despawn would return it to the pool twice.
  std::unordered_set<const Ship*> seen;
  auto add = [&](const engine::Ref<Ship>& r) {
    Ship* s = r.Get();
    if (s && seen.insert(s).second) ships.push_back(s);
  };
  add(ally);
  add(enemy);
  for (const auto& r : listEnemy) add(r);
  for (const auto& r : listEnemyDead) add(r);
  for (Ship* s : ships) {
    // Motion is stopped before the ship goes back, as a pooled ship is used again and would
    // otherwise carry its old tweens into the next level.
    s->StopAllTweens();
    s->StopRandomMove();
    s->StopRoll();
    engine::PoolManager::Despawn(s->gameObject());
  }
  ally = nullptr;
  enemy = nullptr;
  listEnemy.clear();
  listEnemyDead.clear();
}

void GamePlayGroup::RandomMap() {
  engine::GameObject* holder = maps.Get();
  // The children are gathered on the first call only: child 0 is the default map and the children
  // of child 1 are the random ones. Later calls find defaultMap set and don't add the same maps
  // again.
  if (holder && !defaultMap) {
    engine::Transform* t = holder->transform();
    if (t->childCount() > 0) defaultMap = t->GetChild(0)->gameObject();
    if (t->childCount() > 1) {
      engine::Transform* randoms = t->GetChild(1);
      for (int i = 0; i < randoms->childCount(); ++i)
        listRandomMap.emplace_back(randoms->GetChild(i)->gameObject());
    }
  }
  // Everything is switched off first, so whichever map the last level used, just one is on
  // afterwards.
  SetActive(defaultMap, false);
  for (const auto& m : listRandomMap) SetActive(m, false);
  const Tarsk::Game* game = BaseController::Game();
  if (game && game->isRandomMap && !listRandomMap.empty())
    ActiveRandomMap();
  else
    SetActive(defaultMap, true);
}

void GamePlayGroup::ActiveRandomMap() {
  if (listRandomMap.empty()) return;
  const PlayerSecret* player = BaseController::PlayerData();
  const int level = player ? player->levelGame : 0;
  // Seeded by the level: a level always shows the same map.
  const int index = RandomHelper::RangeWithSeed(level, 0, static_cast<int>(listRandomMap.size()));
  curRandomMap = listRandomMap[static_cast<size_t>(ClampIndex(index, listRandomMap))];
  SetActive(curRandomMap, true);
}

// ---- ships --------------------------------------------------------------------------------

int GamePlayGroup::SimpleProgressEntryCount() const { return static_cast<int>(listSingleShips.size()); }

// The first matching rule wins: the ship collection by ship id, then the simple progress list by
// total upgrades, then the HP upgrade level. The scene's own ally is the fallback when no progress
// mode is on, there are no templates or there is no player data.
Ship* GamePlayGroup::GetAllyTemplateShip() {
  const Tarsk::Game* game = BaseController::Game();
  const PlayerSecret* player = BaseController::PlayerData();
  const bool anyProgress = game && (game->isHaveHybridCollection || game->isHaveShipCollection ||
                                    game->isAllyHpUpgradeShip || game->isSimpleShipProgress);
  if (!anyProgress || listTemplateShips.empty() || !player) return m_AllyShipTemplate.Get();
  if (game->isHaveShipCollection) {
    GameConfig* config = BaseController::Config();
    if (config) {
      const auto& table = config->gameResources.DictionaryShipTemplateById();
      auto it = table.find(player->currentShipId);
      // The table comes from the config and the list from the scene, so the index is checked here
      // instead of clamped: a wrong entry gives the default ship and a warning, not some other
      // ship.
      if (it != table.end() && it->second >= 0 && it->second < static_cast<int>(listTemplateShips.size()))
        return listTemplateShips[static_cast<size_t>(it->second)].Get();
    }
    engine::Log::Warning("no ship template for ship id " + std::to_string(player->currentShipId));
    return m_AllyShipTemplate.Get();
  }
  if (game->isSimpleShipProgress && !listSingleShips.empty()) {
    // Ship levels count from 1.
    const int level = SimpleProgressConfig::GetLevelShip(player->GetAllUpgradeCount());
    return listSingleShips[static_cast<size_t>(ClampIndex(level - 1, listSingleShips))].Get();
  }
  // Levels count from 1 here too: level 3 takes index 2, and levels beyond the list keep the last
  // model.
  return listTemplateShips[static_cast<size_t>(ClampIndex(player->upgradeHP.level - 1, listTemplateShips))]
      .Get();
}

// Gives a new look once the models have run out; null tells CloneNewShip to leave the ship's own
// material alone.
const engine::Material* GamePlayGroup::GetAllyMaterialShip() const {
  const Tarsk::Game* game = BaseController::Game();
  const PlayerSecret* player = BaseController::PlayerData();
  if (!game || !player || !(game->isAllyHpUpgradeShip || game->isSimpleShipProgress)) return nullptr;
  if (listTemplateShips.empty() || listMaterialShips.empty()) return nullptr;
  const int level = player->upgradeHP.level;
  const int n =
      game->isSimpleShipProgress ? SimpleProgressEntryCount() : static_cast<int>(listTemplateShips.size());
  // With 5 models, levels 1 to 5 return null. Level 6 gives index 5, which with 3 materials wraps
  // to 5 % 3 = 2, and level 7 wraps to 0.
  if (level - 1 < n) return nullptr;
  const int count = static_cast<int>(listMaterialShips.size());
  return &listMaterialShips[static_cast<size_t>(((level - 1) % count + count) % count)];
}

// An arena fight comes before a boss level, and a boss level before a random enemy. The call can
// change state, see the revive flag below, so call it once for each ship that is spawned.
Ship* GamePlayGroup::GetEnemyTemplateShip() {
  Tarsk::Game* game = BaseController::Game();
  PlayerSecret* player = BaseController::PlayerData();
  if (game && player && game->IsInArena() && !listTemplateShips.empty()) {
    const ArenaShipData* opponent = player->GetCurArenaData();
    const int level = opponent ? opponent->level : 0;
    // Every five opponent levels move on one model: level 12 gives 12 / 5 = 2, and high levels
    // stay on the last one.
    return listTemplateShips[static_cast<size_t>(ClampIndex(level / 5, listTemplateShips))].Get();
  }
  if (player && player->IsBossLevel()) {
    if (game && game->isHaveReviveBoss) {
      // With the revive on, the boss comes in two stages: normalBoss first, then flyingDutchman
      // once isBossRevived is set. Reading the flag uses it up, so the next boss fight starts with
      // normalBoss again.
      if (!game->isBossRevived) return normalBoss.Get();
      game->isBossRevived = false;
      return flyingDutchman.Get();
    }
    return flyingDutchman.Get();
  }
  if (game && game->isRandomEnemyShip && !listTemplateShips.empty())
    return RandomUtils::Sample(listTemplateShips).Get();
  return m_EnemyShipTemplate.Get();
}

// Spawns a ship from the template chosen for its side and records it as the ally or as one more
// living enemy. Returns null when there is no template, the pool gives nothing or the copy has no
// Ship. maxShip is the number of enemies planned and only selects the set of positions.
Ship* GamePlayGroup::CloneNewShip(bool isAlly, int maxShip) {
  Ship* shipTemplate = isAlly ? GetAllyTemplateShip() : GetEnemyTemplateShip();
  const engine::Material* material = isAlly ? GetAllyMaterialShip() : nullptr;
  if (!shipTemplate) {
    engine::Log::Error(std::string("no ship template for the ") + (isAlly ? "ally" : "enemy"));
    return nullptr;
  }
  engine::GameObject* copy =
      engine::PoolManager::Spawn(*shipTemplate->gameObject(), shipTemplate->transform()->parent());
  if (!copy) return nullptr;
  copy->transform()->set_localScale(shipTemplate->transform()->localScale());
  // The templates are kept inactive, so the copy has to be switched on.
  copy->SetActive(true);
  Ship* ship = copy->GetComponent<Ship>();
  if (!ship) return nullptr;
  if (material) ship->SetMainRenderMaterial(*material);

  // The ally is done here; the position, boss and target steps below concern enemies only.
  if (isAlly) {
    ally = ship;
    ship->SetArenaInfo(false, ArenaInfo::Empty());
    return ship;
  }

  if (ShipSniper* sniper = ship->sniper.Get()) sniper->PrepareMarkers();
  Tarsk::Game* game = BaseController::Game();
  const PlayerSecret* player = BaseController::PlayerData();
  if (ship->isAlly) {
    // A player's model sailing for the other side.
    ship->isAlly = false;
    if (game && !game->isRandomEnemyShip) game->isFixedNewEnemyShip = true;
  } else if (game) {
    game->isFixedNewEnemyShip = false;
  }
  const bool bossLevel = player && player->IsBossLevel();
  ship->isBoss = bossLevel;

  if (EnemyShipPosition* positions = GetEnemyShipPosition()) {
    const auto& points = positions->GetListPositionByShipCount(maxShip);
    if (!points.empty() && !bossLevel) {
      // The ship isn't in listEnemy yet, so the list's size is its place: the first enemy takes
      // point 0, the second point 1. Extra ships share the last point.
      const engine::Transform* point =
          points[static_cast<size_t>(ClampIndex(static_cast<int>(listEnemy.size()), points))].Get();
      if (point) {
        const engine::Vector3 at = point->position();
        // Only x and z come from the point; the height stays that of the spawned ship. A boss
        // skips this and stays where it was spawned.
        copy->transform()->SetPositionAndRotation({at.x, copy->transform()->position().y, at.z},
                                                  point->rotation());
      }
    }
  }
  listEnemy.emplace_back(ship);
  // After each spawn the first living enemy is the target, which also gives the ally its target as
  // soon as there is one to shoot at.
  SetEnemy(0, false);
  return ship;
}

// Each enemy holds its own target, so all of them must be turned to the new ship or they would go
// on aiming at the old one. If cloning fails, their target becomes null.
void GamePlayGroup::ChangeNewAllyShip() {
  Ship* newAlly = CloneNewShip(true, 1);
  for (const auto& r : listEnemy)
    if (Ship* e = r.Get()) e->target = newAlly;
}

// Dead references are dropped before the index is used, so the index counts the remaining ships.
// It is clamped, and an empty list leaves no target.
void GamePlayGroup::SetEnemy(int index, bool lookAtShip) {
  listEnemy.erase(
      std::remove_if(listEnemy.begin(), listEnemy.end(), [](const engine::Ref<Ship>& r) { return !r; }),
      listEnemy.end());
  if (listEnemy.empty()) {
    enemy = nullptr;
    return;
  }
  enemy = listEnemy[static_cast<size_t>(ClampIndex(index, listEnemy))];
  if (Ship* a = ally.Get()) {
    a->target = enemy;
    if (lookAtShip) a->LookAtShip(enemy.Get());
  }
}

// The null test matters: an expired entry would otherwise match an empty target.
int GamePlayGroup::CurrentEnemyIndex() const {
  for (size_t i = 0; i < listEnemy.size(); ++i)
    if (listEnemy[i] && listEnemy[i] == enemy) return static_cast<int>(i);
  return -1;
}

// Stops at the last enemy instead of wrapping round. Without a target the index is -1, so this
// selects the first.
void GamePlayGroup::SelectNextEnemy() { SetEnemy(CurrentEnemyIndex() + 1, true); }

void GamePlayGroup::SelectPrevEnemy() { SetEnemy(std::max(0, CurrentEnemyIndex() - 1), true); }

void GamePlayGroup::OnEnemyDead() { OnEnemyDead(enemy.Get()); }

// Can be called twice for the same ship: the second call finds nothing to erase and adds no second
// entry. The ship isn't despawned here, as its position is still needed for the coins;
// ClearOldShips returns it.
void GamePlayGroup::OnEnemyDead(Ship* deadEnemy) {
  if (!deadEnemy) return;
  auto it = std::find_if(listEnemy.begin(), listEnemy.end(),
                         [deadEnemy](const engine::Ref<Ship>& r) { return r.Get() == deadEnemy; });
  if (it != listEnemy.end()) listEnemy.erase(it);
  if (std::none_of(listEnemyDead.begin(), listEnemyDead.end(),
                   [deadEnemy](const engine::Ref<Ship>& r) { return r.Get() == deadEnemy; }))
    listEnemyDead.emplace_back(deadEnemy);
  // Moves the aim to the first survivor, or clears the target when this was the last enemy.
  SetEnemy(0, false);
}

void GamePlayGroup::OnAllyDead() {
  if (Ship* a = ally.Get()) a->ExploseHead(m_CenterPos());
}

// ---- effects ------------------------------------------------------------------------------

void GamePlayGroup::ResetCoins(engine::GameObject* pile) const {
  const engine::GameObject* source = coinCollect.Get();
  if (!source || !pile) return;
  const engine::Transform* from = source->transform();
  engine::Transform* to = pile->transform();
  for (int i = 0; i < to->childCount() && i < from->childCount(); ++i) {
    engine::Transform* coin = to->GetChild(i);
    // A tween still running on the coin would overwrite the values set below.
    tw::Kill(coin);
    coin->set_localPosition(from->GetChild(i)->localPosition());
    coin->set_localScale(from->GetChild(i)->localScale());
    coin->gameObject()->SetActive(from->GetChild(i)->gameObject()->activeSelf());
  }
}

// The pile rises from the sunk ship, then its coins fly one after another to the target while
// onSplitGold counts the gold up. The callback lets the battle flow continue after the last coin;
// with no coin template it runs at once.
void GamePlayGroup::ShowCoinCollect(int goldFrom, int addGold, std::function<void()> callback) {
  engine::GameObject* source = coinCollect.Get();
  if (!source) {
    if (callback) callback();
    return;
  }
  // Takes away the previous pile first, since currentCoinObj can hold only one.
  HideCoinCollect();
  m_CoinSequence.Kill();
  const Ship* from = enemy.Get();
  // When the last enemy has sunk there is no target left, so the pile starts at the ship that died
  // most recently.
  if (!from && !listEnemyDead.empty()) from = listEnemyDead.back().Get();
  engine::GameObject* pile = engine::PoolManager::Spawn(*source);
  if (!pile) return;
  currentCoinObj = pile;
  ResetCoins(pile);
  if (from) pile->transform()->set_position(from->GetCoinCollectPos());
  pile->transform()->set_localScale(source->transform()->localScale());
  pile->SetActive(true);

  const GameConfig* config = BaseController::Config();
  const float s = config ? config->designTweenScale.coinMove : 1.0f;
  const Tarsk::Game* game = BaseController::Game();
  // The tweens may outlive this group or the pile, so the callbacks hold references they can test,
  // not bare pointers.
  engine::Ref<GamePlayGroup> self(this);
  engine::Tween rise = tw::MoveAxis(pile->transform(), 1, 40.0f, s);

  // Without the flight the pile is hidden at once, and the callback still waits 2 seconds times
  // the scale, so a scale of 0.5 gives 1 second.
  if (!game || !game->isCoinFlyEffect) {
    pile->SetActive(false);
    tw::DelayedCall(
        2.0f * s,
        [callback] {
          if (callback) callback();
        },
        true);
    return;
  }

  engine::Ref<engine::GameObject> pileRef(pile);
  rise.OnComplete([self, pileRef, goldFrom, addGold, callback, s] {
    if (!self || !pileRef) return;
    // Looked up when the rise ends, not when it starts, so the coins head for where the ally is by
    // then. Without coinMoveTarget they go to the ally's head, and without an ally they gather at
    // the pile.
    engine::Transform* targetT = self->coinMoveTarget.Get();
    if (!targetT)
      if (Ship* a = self->ally.Get())
        if (engine::Rigidbody* head = a->tankHead.Get()) targetT = head->transform();
    const engine::Vector3 to = targetT ? targetT->position() : pileRef->transform()->position();
    engine::Transform* pileT = pileRef->transform();
    const int n = pileT->childCount();
    const int goldTo = goldFrom + addGold;
    engine::Sequence seq = tw::Sequence();
    for (int k = 0; k < n; ++k) {
      engine::Transform* coin = pileT->GetChild(k);
      // The starts are spread over half a second. With 10 coins and scale 1, coin 3 leaves at 0.15
      // and lands at 0.65; the last leaves at 0.45 and ends the sequence at 0.95.
      const float at = static_cast<float>(k) * (0.5f / static_cast<float>(n)) * s;
      engine::Ref<engine::Transform> coinRef(coin);
      seq.Insert(at, tw::Move(coin, to, 0.5f * s)
                         .SetEase(engine::Ease::InQuad)
                         .OnComplete([self, coinRef, goldFrom, goldTo, k, n] {
                           if (coinRef) coinRef->gameObject()->SetActive(false);
                           // Steps count from 1, so the last of 10 coins reports step 10 of 10.
                           // With 100 gold and 50 added, the handler gets 100 and 150 each time
                           // and works out the share itself.
                           if (self && self->onSplitGold) self->onSplitGold(goldFrom, goldTo, k + 1, n);
                         }));
      seq.Insert(at, tw::Scale(coin, coin->localScale() * 0.5f, 0.5f * s).SetEase(engine::Ease::InQuad));
    }
    seq.OnComplete([callback] {
      if (callback) callback();
    });
    seq.SetLink(engine::Ref<engine::Object>(pileRef.Get()));
    // Kept so that HideCoinCollect can stop the flight before it gives the pile back.
    self->m_CoinSequence = seq;
  });
}

// The sequence is killed before the despawn, or it would go on moving coins of a pile that is back
// in the pool. Does no harm when no pile is out.
void GamePlayGroup::HideCoinCollect() {
  m_CoinSequence.Kill();
  if (engine::GameObject* pile = currentCoinObj.Get()) engine::PoolManager::Despawn(pile);
  currentCoinObj = nullptr;
}

void GamePlayGroup::ShowVictoryEffects() {
  if (EffectsData* fx = victoryFX.Get()) fx->ShowAll();
}

void GamePlayGroup::HideVictoryEffects() {
  if (EffectsData* fx = victoryFX.Get()) fx->HideAll();
}

void GamePlayGroup::SetActiveSniperTarget(bool active) {
  if (AimSniper* aim = aimSniper.Get()) aim->gameObject()->SetActive(active);
}

// Does nothing unless enemies reload in real time. The true argument keeps the sight's place in
// the world while its parent changes.
void GamePlayGroup::SetSniperParent(engine::Transform* parent) {
  const Tarsk::Game* game = BaseController::Game();
  if (!game || !game->isEnemyRealTimeReload) return;
  if (AimSniper* aim = aimSniper.Get()) aim->transform()->SetParent(parent, true);
}

// A copied group starts with references into the original's hierarchy; each scene reference is
// passed through the map to reach the copy's own object. A new scene reference in the header needs
// a line here as well.
void GamePlayGroup::OnCloned(const engine::CloneMap& map) {
  mainCamera = map.Remap(mainCamera);
  mainCameraNewMainUI = map.Remap(mainCameraNewMainUI);
  ally = map.Remap(ally);
  enemy = map.Remap(enemy);
  normalBoss = map.Remap(normalBoss);
  flyingDutchman = map.Remap(flyingDutchman);
  for (auto& s : listTemplateShips) s = map.Remap(s);
  for (auto& s : listSingleShips) s = map.Remap(s);
  coinCollect = map.Remap(coinCollect);
  coinMoveTarget = map.Remap(coinMoveTarget);
  victoryFX = map.Remap(victoryFX);
  water = map.Remap(water);
  waterV1 = map.Remap(waterV1);
  flatWater = map.Remap(flatWater);
  levelIsland = map.Remap(levelIsland);
  maps = map.Remap(maps);
  aimSniper = map.Remap(aimSniper);
  cameraSniperTarget = map.Remap(cameraSniperTarget);
  cameraSniperInput = map.Remap(cameraSniperInput);
  mapMove = map.Remap(mapMove);
  psRecovery = map.Remap(psRecovery);
}

}  // namespace Tarsk
