/*
 * Creates the battle's objects in code and returns the GamePlayGroup that ties them together. Make
 * places an object under its parent, Mesh gives it a model, and the Build helpers assemble one
 * part at a time, storing it in the group, wiring it to a component or handing it back. The order
 * counts in places: layers are named first, and the simple ship list is picked from templates that
 * must already be built. Alternatives that stand in the same place, such as the other waters and
 * the random maps, are created switched off.
 */
#include "scene/battle_scene.hpp"

#include <string>
#include <vector>

#include "battle/aim_sniper.hpp"
#include "battle/background_controller.hpp"
#include "battle/effects_data.hpp"
#include "battle/enemy_ship_position.hpp"
#include "battle/map_controller.hpp"
#include "battle/map_move.hpp"
#include "battle/sound_group.hpp"
#include "battle/static_water.hpp"
#include "battle/target_marker.hpp"
#include "platform/anim/aim_constraint.hpp"
#include "platform/anim/camera.hpp"
#include "platform/anim/gradient_sky.hpp"
#include "platform/anim/layer_mask.hpp"
#include "platform/anim/mesh_renderer.hpp"
#include "platform/anim/position_constraint.hpp"
#include "platform/anim/sprite_renderer.hpp"
#include "platform/anim/water_surface.hpp"
#include "platform/anim/world_text.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/tween/tween_manager.hpp"
#include "scene/effect_presets.hpp"
#include "scene/models/ship_catalogue.hpp"
#include "scene/models/ship_model.hpp"
#include "scene/ship_template_builder.hpp"

namespace skarrow::scene {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Build gives both numbers their layer names. The reticle's mask is made from the ship layer, and
// the level island is put on the terrain layer.
constexpr int kShipLayer = 8;
constexpr int kTerrainLayer = 9;
// The enemy's own model is shown at the size an ally model has when it sails for the enemy.
constexpr float kEnemyBodyScale = 2.0f;

// Position and angles are local to the parent, the angles in degrees. Code that needs a world
// position sets it afterwards, as Build does for the enemy and the bosses.
GameObject* Make(engine::Scene& scene, const std::string& name, Transform* parent,
                 const Vector3& position = Vector3(0.0f), const Vector3& euler = Vector3(0.0f)) {
  GameObject* go = scene.CreateGameObject(name, parent);
  go->transform()->set_localPosition(position);
  go->transform()->set_localEulerAngles(euler);
  return go;
}

engine::MeshRenderer* Mesh(GameObject* go, models::MeshPtr mesh,
                           const engine::Color& tint = engine::Color(1.0f)) {
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material.color = tint;
  return r;
}

Tarsk::CameraData* MakeCamera(engine::Scene& scene, const std::string& name, Transform* parent,
                              const Vector3& position, const Vector3& lookAt, bool main) {
  GameObject* go = Make(scene, name, parent, position);
  // The two points are in the parent's space but the rotation is a world one, so the aim holds
  // only while the parent is unrotated, as the battle root is. For the main camera the direction
  // is (0, 5, 112.5) - (0, 42, -85) = (0, -37, 197.5), about 10.6 degrees downwards. The two
  // points must differ, or there is no direction to look along.
  go->transform()->set_rotation(engine::LookRotation(lookAt - position));
  auto* data = go->AddComponent<Tarsk::CameraData>();
  auto* cam = go->AddComponent<engine::Camera>();
  cam->fieldOfView = 60.0f;
  cam->nearClipPlane = 0.5f;
  cam->farClipPlane = 4000.0f;
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  cam->backgroundColor = {0.55f, 0.78f, 0.95f, 1.0f};
  data->component = cam;
  data->positionConstraint = go->AddComponent<engine::PositionConstraint>();
  // Both constraints are added but left inactive, so the camera keeps the place and direction
  // given here until something turns them on.
  data->positionConstraint->constraintActive = false;
  data->aimConstraint = go->AddComponent<engine::AimConstraint>();
  data->aimConstraint->constraintActive = false;
  // One camera carries the tag and renders from the start. For the others just the Camera
  // component is disabled; their objects stay active.
  if (main)
    go->set_tag("MainCamera");
  else
    cam->set_enabled(false);
  return data;
}

// Points where enemies spawn for 2, 3 and 4 ships. Like every ship root they face +Z; the
// enemy models are authored facing back towards the ally.
void BuildSpawnPoints(engine::Scene& scene, Transform* parent) {
  // The component is handed no references to the points. The layout is carried by the hierarchy
  // and its names alone, so keep both when adding a list.
  GameObject* holder = Make(scene, "EnemyShipPosition", parent);
  holder->AddComponent<Tarsk::EnemyShipPosition>();
  const float d = BattleScene::kEnemyDistance;
  // Entry l holds the points for l + 2 ships, nearest first. With d = 150 the pair stands at (0,
  // 0, 150) and (75, 0, 185), so the outer ships lie further back than the middle.
  const std::vector<std::vector<Vector3>> lists = {
      {{0.0f, 0.0f, d}, {75.0f, 0.0f, d + 35.0f}},
      {{0.0f, 0.0f, d}, {-80.0f, 0.0f, d + 35.0f}, {80.0f, 0.0f, d + 35.0f}},
      {{-45.0f, 0.0f, d}, {45.0f, 0.0f, d}, {-125.0f, 0.0f, d + 45.0f}, {125.0f, 0.0f, d + 45.0f}},
  };
  // The child's name gives the number of ships, not the index: l = 0 becomes "Ships2" and l = 2
  // becomes "Ships4".
  for (size_t l = 0; l < lists.size(); ++l) {
    GameObject* list = Make(scene, "Ships" + std::to_string(l + 2), holder->transform());
    for (size_t i = 0; i < lists[l].size(); ++i)
      Make(scene, "Point" + std::to_string(i), list->transform(), lists[l][i]);
  }
}

// A heap of coins that rises from a sunk enemy and flies to the player.
GameObject* BuildCoinPile(engine::Scene& scene, Transform* parent) {
  GameObject* pile = Make(scene, "CoinCollect", parent);
  const int kCoins = 18;
  for (int i = 0; i < kCoins; ++i) {
    // A step of 2.4 radians is close to the golden angle (137.5 degrees), which spreads the coins
    // in a spiral without visible rows. The radius grows from 1.2 for coin 0 to 8.85 for coin 17,
    // while the height cycles through 0, 0.6, 1.2 and 1.8.
    const float a = static_cast<float>(i) * 2.4f;
    const float r = 1.2f + 0.45f * static_cast<float>(i);
    GameObject* coin = Make(scene, "Coin" + std::to_string(i), pile->transform(),
                            {r * std::cos(a), 0.6f * static_cast<float>(i % 4), r * std::sin(a)},
                            {15.0f * static_cast<float>(i % 3), 37.0f * static_cast<float>(i), 0.0f});
    coin->transform()->set_localScale(Vector3(2.0f));
    Mesh(coin, models::CoinMesh());
  }
  // The pile waits switched off; the coins inside stay active, so turning on the pile alone shows
  // them all.
  pile->SetActive(false);
  return pile;
}

// Island groups: one default arrangement and several random ones, each centred on the battle.
void BuildMaps(engine::Scene& scene, Transform* parent, Tarsk::GamePlayGroup* group) {
  GameObject* maps = Make(scene, "Maps", parent);
  GameObject* defaults = Make(scene, "DefaultMap", maps->transform());
  Mesh(Make(scene, "IslandLeft", defaults->transform(), {-330.0f, 0.0f, 420.0f}, {0.0f, 30.0f, 0.0f}),
       models::IslandMesh(0));
  Mesh(Make(scene, "IslandRight", defaults->transform(), {380.0f, 0.0f, 520.0f}, {0.0f, 200.0f, 0.0f}),
       models::IslandMesh(1));
  GameObject* randoms = Make(scene, "RandomMaps", maps->transform());
  const int kMaps = 5;
  for (int m = 0; m < kMaps; ++m) {
    GameObject* map = Make(scene, "RandomMap" + std::to_string(m), randoms->transform());
    // Maps 0 to 4 get 3, 4, 5, 3 and 4 islands.
    const int islands = 3 + m % 3;
    for (int i = 0; i < islands; ++i) {
      // The islands share the full circle evenly, and each map starts 1.3 radians further round,
      // so maps with the same count still differ. Angle 0 points along +Z, because x takes the
      // sine and z the cosine.
      const float a = 0.9f + static_cast<float>(m) * 1.3f +
                      static_cast<float>(i) * (6.2831f / static_cast<float>(islands));
      // The distance is 380, 470 or 560, which keeps the islands well beyond the enemy line at
      // 150. The mesh number m * 7 + i stays unique among these maps as long as a map has at most
      // seven islands.
      const float r = 380.0f + 90.0f * static_cast<float>((i + m) % 3);
      Mesh(Make(scene, "Island" + std::to_string(i), map->transform(),
                {r * std::sin(a), 0.0f, r * std::cos(a)}, {0.0f, 47.0f * static_cast<float>(i + m), 0.0f}),
           models::IslandMesh(m * 7 + i));
    }
    // The random maps start hidden, while the default map is left showing.
    map->SetActive(false);
  }
  group->maps = maps;
}

void BuildWater(engine::Scene& scene, Transform* parent, Tarsk::GamePlayGroup* group,
                Transform* detailCentre) {
  const engine::Color sea{0.18f, 0.52f, 0.78f, 1.0f};
  // Version 0: tiles, fine near the ships and coarse far out.
  GameObject* water = Make(scene, "Water", parent, {0.0f, 0.0f, 120.0f});
  water->set_layer(engine::LayerMask::NameToLayer("Water"));
  // This surface gets a colour but no mesh here: the sea's shape comes from the tiles handed to
  // StaticWater on the same object.
  auto* surface = water->AddComponent<engine::WaterSurface>();
  surface->material.color = sea;
  GameObject* tiles = Make(scene, "WaterTiles", parent);
  GameObject* nearTile = Make(scene, "NearTile", tiles->transform());
  auto* nearSurface = nearTile->AddComponent<engine::WaterSurface>();
  nearSurface->mesh = models::WaterTileMesh(true);
  nearSurface->material.color = sea;
  // Long, low swells: the flat shading makes steep ones look like broken glass.
  nearSurface->waveHeight = 0.6f;
  nearSurface->waveLength = 70.0f;
  GameObject* farTile = Make(scene, "FarTile", tiles->transform());
  auto* farSurface = farTile->AddComponent<engine::WaterSurface>();
  farSurface->mesh = models::WaterTileMesh(false);
  farSurface->material.color = sea;
  farSurface->waveHeight = 0.3f;
  farSurface->waveLength = 70.0f;
  // The two tiles are samples for the laying component, so they are hidden and do not show as
  // stray patches at the origin.
  tiles->SetActive(false);
  auto* laying = water->AddComponent<Tarsk::StaticWater>();
  laying->centerOfDetail = detailCentre;
  laying->gridSize = {100.0f, 0.0f, 100.0f};
  // An area of 1600 by 1600 holds 16 by 16 grid cells of 100. Keep the size a multiple of the grid
  // when changing either.
  laying->waterSize = {1600.0f, 0.0f, 1600.0f};
  // The levels are listed from near to far: the fine tile goes with 450, the coarse one with 2000.
  laying->dataLOD = {{450.0f, nearTile}, {2000.0f, farTile}};
  // Spawn takes no arguments, so the centre, the sizes and the levels of detail must be set on the
  // component before this call.
  laying->Spawn();
  group->water = surface;

  // Version 1: one calm sheet.
  GameObject* v1 = Make(scene, "WaterV1", parent, {0.0f, 0.0f, 120.0f});
  auto* calm = v1->AddComponent<engine::WaterSurface>();
  calm->mesh = models::FlatWaterMesh();
  calm->material.color = {0.12f, 0.45f, 0.72f, 1.0f};
  calm->waveHeight = 0.4f;
  // Version 1 lies in the same place as version 0, so it starts hidden; showing both would draw
  // two seas through each other.
  v1->SetActive(false);
  group->waterV1 = calm;

  // The plain sheet lies 0.2 lower than the other waters and uses an ordinary mesh renderer, so it
  // has no wave settings.
  GameObject* flat = Make(scene, "FlatWater", parent, {0.0f, -0.2f, 120.0f});
  Mesh(flat, models::FlatWaterMesh(), sea);
  flat->SetActive(false);
  group->flatWater = flat;
}

// Far island strips that scroll past while the ships sail.
void BuildScrollingScenery(engine::Scene& scene, Transform* parent, Tarsk::GamePlayGroup* group) {
  GameObject* holder = Make(scene, "MapMove", parent, {0.0f, 0.0f, 700.0f});
  auto* move = holder->AddComponent<Tarsk::MapMove>();
  GameObject* reset = Make(scene, "ResetPoint", holder->transform(), {1580.0f, 0.0f, 0.0f});
  for (int i = 0; i < 3; ++i) {
    // The tiles stand 800 apart, at -400, 400 and 1200 along the holder's x axis.
    GameObject* tile = Make(scene, "MapTile" + std::to_string(i), holder->transform(),
                            {-400.0f + 800.0f * static_cast<float>(i), 0.0f, 0.0f});
    Mesh(Make(scene, "IslandA", tile->transform(), {-150.0f, 0.0f, 40.0f}), models::IslandMesh(20 + i));
    Mesh(Make(scene, "IslandB", tile->transform(), {170.0f, 0.0f, -60.0f}, {0.0f, 80.0f, 0.0f}),
         models::IslandMesh(30 + i));
    // The two lists are filled in step, so that index i names a tile and its reset point. All
    // three tiles share the one reset point.
    move->maps.emplace_back(tile->transform());
    move->mapResetPos.emplace_back(reset->transform());
  }
  group->mapMove = move;
}

void BuildSky(engine::Scene& scene, Transform* parent, Transform* controllers) {
  GameObject* sky = Make(scene, "GradientSky", parent);
  auto* gradient = sky->AddComponent<engine::GradientSky>();
  gradient->SetColors({0.85f, 0.93f, 1.0f, 1.0f}, {0.35f, 0.62f, 0.92f, 1.0f});
  GameObject* dome = Make(scene, "SkyDome", parent);
  Mesh(dome, models::SkyDomeMesh());
  GameObject* far = Make(scene, "FarIslands", parent);
  Mesh(far, models::FarIslandsMesh());
  auto* background =
      Make(scene, "BackgroundController", controllers)->AddComponent<Tarsk::BackgroundController>();
  // The controller lives under the controllers' object, outside the battle group, so it needs
  // direct references to the sky parts. All three parts are left switched on here.
  background->gradientSkyCommon = gradient;
  background->m_SkyDomeObj = dome;
  background->m_FarIslandObj = far;
}

// The sniper reticle: the classic sight and the new ring with the expected damage under it.
Tarsk::AimSniper* BuildReticle(engine::Scene& scene, Transform* parent) {
  // The reticle starts 8 above the water at the enemies' distance. Its parts are children, so they
  // move with it.
  GameObject* go = Make(scene, "AimSniper", parent, {0.0f, 8.0f, BattleScene::kEnemyDistance});
  auto* aim = go->AddComponent<Tarsk::AimSniper>();
  auto* classic = Make(scene, "Sight", go->transform())->AddComponent<engine::SpriteRenderer>();
  classic->sprite = "reticle";
  classic->size = {9.0f, 9.0f};
  classic->sortingOrder = 5;
  classic->onTop = true;  // the sight stands in the enemy's plane, inside its hull
  auto* classicText =
      Make(scene, "SightDamage", go->transform(), {0.0f, -6.5f, 0.0f})->AddComponent<engine::WorldText>();
  classicText->fontSize = 2.4f;
  classicText->sortingOrder = 6;
  GameObject* ring = Make(scene, "NewAim", go->transform());
  auto* ringSprite = ring->AddComponent<engine::SpriteRenderer>();
  ringSprite->sprite = "ring";
  ringSprite->size = {1.5f, 1.5f};
  ringSprite->sortingOrder = 5;
  ringSprite->onTop = true;
  auto* textBack = Make(scene, "NewDamageBG", go->transform(), {0.0f, -7.0f, 0.0f})
                       ->AddComponent<engine::SpriteRenderer>();
  textBack->sprite = "pill";
  textBack->size = {7.0f, 3.0f};
  textBack->sortingOrder = 6;
  textBack->onTop = true;
  auto* text =
      Make(scene, "NewDamage", go->transform(), {0.0f, -7.0f, -0.1f})->AddComponent<engine::WorldText>();
  text->fontSize = 2.2f;
  // The order within the new sight is ring 5, plate 6, text 7, so that the number is drawn over
  // its plate. The text also stands 0.1 nearer to the ally's side than the plate.
  text->sortingOrder = 7;
  // This hangs on the reticle's parent rather than on the reticle, so it does not follow when the
  // sight moves.
  GameObject* dragTarget = Make(scene, "DragTarget", parent);
  dragTarget->AddComponent<engine::SpriteRenderer>()->sprite = "circle";
  dragTarget->SetActive(false);
  aim->spriteRender = classic;
  aim->txtDamage = classicText;
  aim->newAim = ring->transform();
  aim->newTxtDamage = text;
  aim->newTxtDamageBG = textBack;
  aim->dragMoveTarget = dragTarget->transform();
  aim->damageColors = {{0.9f, 0.25f, 0.2f, 1.0f},
                       {1.0f, 0.6f, 0.15f, 1.0f},
                       {1.0f, 0.9f, 0.2f, 1.0f},
                       {0.35f, 0.9f, 0.35f, 1.0f}};
  // The bounds for a boss are wider in both directions, 80 by 22 against 48 by 10, as its ship is
  // built at double scale.
  aim->boundDist = {48.0f, 10.0f};
  aim->boundDistBoss = {80.0f, 22.0f};
  aim->distMaxDamage = 25.0f;
  // The mask holds the ship layer alone, which leaves out the level island on the terrain layer.
  aim->layerMask = engine::LayerMask::Bit(kShipLayer);
  go->SetActive(false);
  return aim;
}

void BuildSounds(engine::Scene& scene, Transform* sceneRoot, const GameContent& content) {
  GameObject* go = Make(scene, "SoundGroup", sceneRoot);
  auto* sound = go->AddComponent<Tarsk::SoundGroup>();
  sound->audioSource = go->AddComponent<engine::AudioSource>();
  // Without an audio config the sound group still exists with its source, but none of the four
  // sounds are assigned.
  if (content.audioConfig) {
    sound->fireCannon = content.audioConfig->fireCannon;
    sound->bulletHitShip = content.audioConfig->bulletHitShip;
    sound->shipSink = content.audioConfig->shipSink;
    sound->projectile = content.audioConfig->projectile;
  }
}

}  // namespace

// Nothing here looks for an earlier battle: a second call on the same scene would add a full
// second set, including another camera tagged as the main one.
Tarsk::GamePlayGroup* BattleScene::Build(engine::Scene& scene, const GameContent& content,
                                         Transform* sceneRoot, Transform* controllers) {
  // The names come before any object is made, so that a lookup by name during the building finds
  // them.
  engine::LayerMask::SetLayerName(kShipLayer, "Ship");
  engine::LayerMask::SetLayerName(kTerrainLayer, "Terrain");

  // A battle runs up to eight sequences at once (camera, ships, texts): they get their room
  // now, with some to spare, rather than in the first turns.
  if (engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull()) tweens->ReserveSequences(16);

  GameObject* groupObject = Make(scene, "GamePlayGroup", sceneRoot);
  auto* group = groupObject->AddComponent<Tarsk::GamePlayGroup>();
  Transform* root = groupObject->transform();

  // Ships: the catalogue, the scene's ally and enemy, and the boss in both forms.
  GameObject* templates = Make(scene, "ShipTemplates", root);
  const auto& catalogue = models::ShipCatalogue();
  // One template is added per model, in catalogue order, so an index into the catalogue is also an
  // index into listTemplateShips. The ship progress below relies on this.
  for (const auto& model : catalogue) {
    ShipTemplateBuilder::Options options;
    options.isAlly = true;
    options.withCannon = true;
    group->listTemplateShips.emplace_back(
        ShipTemplateBuilder::Build(scene, model, templates->transform(), options));
  }
  // The simple ship progress sails these, one per ship level.
  for (const models::ProgressShip& entry : models::SimpleProgressShips()) {
    // A design whose index falls outside the templates is skipped. The list then becomes shorter,
    // and the ships after it move down one place.
    const int at = models::CatalogueIndexOf(entry.designId);
    if (at >= 0 && at < static_cast<int>(group->listTemplateShips.size()))
      group->listSingleShips.push_back(group->listTemplateShips[static_cast<size_t>(at)]);
  }
  // With an empty catalogue there is no front model to take, so ally, enemy and the material list
  // stay unset. The check also keeps size() - 1 below from wrapping round.
  if (!catalogue.empty()) {
    ShipTemplateBuilder::Options allyOptions;
    allyOptions.isAlly = true;
    allyOptions.withCannon = true;
    Tarsk::Ship* ally = ShipTemplateBuilder::Build(scene, catalogue.front(), root, allyOptions);
    ally->gameObject()->SetActive(true);
    group->ally = ally;

    // The fourth model is used, or the last one in a shorter catalogue: six models give index 3,
    // two models give index 1.
    const auto& enemyModel = catalogue[std::min<size_t>(3, catalogue.size() - 1)];
    ShipTemplateBuilder::Options enemyOptions;
    // The body is turned inside the ship while the root keeps facing +Z, so code that works with
    // the root's direction treats ally and enemy alike.
    enemyOptions.bodyYaw = 180.0f;
    enemyOptions.bodyScale = kEnemyBodyScale;
    Tarsk::Ship* enemy = ShipTemplateBuilder::Build(scene, enemyModel, root, enemyOptions);
    // The second skin is applied only when the model has one; otherwise the ship keeps the
    // material from the builder.
    if (enemyModel.skins.size() > 1) enemy->SetMainRenderMaterial(enemyModel.skins[1]);
    enemy->transform()->set_position({0.0f, 0.0f, kEnemyDistance});
    // Ally and enemy are switched on explicitly. The templates and the bosses are left in the
    // state in which the builder returns them.
    enemy->gameObject()->SetActive(true);
    group->enemy = enemy;

    // Every ship the player may sail, one per level of the hull upgrades, with skins beyond.
    for (const auto& model : catalogue)
      for (const auto& skin : model.skins) group->listMaterialShips.push_back(skin);
  }
  // Both boss forms share these options. Their models do not come from the catalogue, so they
  // appear in neither the template list nor the material list.
  ShipTemplateBuilder::Options bossOptions;
  bossOptions.scale = 2.0f;
  bossOptions.bodyYaw = 180.0f;
  const Vector3 bossAt{0.0f, 0.0f, kEnemyDistance + 40.0f};
  Tarsk::Ship* boss =
      ShipTemplateBuilder::Build(scene, models::BuildBossModel(models::BossForm::Normal), root, bossOptions);
  boss->transform()->set_position(bossAt);
  group->normalBoss = boss;
  Tarsk::Ship* dutchman = ShipTemplateBuilder::Build(
      scene, models::BuildBossModel(models::BossForm::FlyingDutchman), root, bossOptions);
  // Both forms stand on the same spot, at z = 190, so showing them together would put one ship
  // inside the other.
  dutchman->transform()->set_position(bossAt);
  group->flyingDutchman = dutchman;

  BuildSpawnPoints(scene, root);

  // Cameras: the battle camera, its place with the new main screen, and the two of the sniper view.
  const Vector3 lookAt{0.0f, 5.0f, kEnemyDistance * 0.75f};
  group->mainCamera = MakeCamera(scene, "Main Camera", root, {0.0f, 42.0f, -85.0f}, lookAt, true);
  group->mainCameraNewMainUI =
      MakeCamera(scene, "MainCameraNewMainUI", root, {0.0f, 34.0f, -70.0f}, lookAt, false);
  group->cameraSniperTarget = MakeCamera(scene, "CameraSniperTarget", root, {0.0f, 20.0f, 20.0f},
                                         {0.0f, 5.0f, kEnemyDistance}, false);
  group->cameraSniperTarget->logScale = true;
  // The input camera starts with the same place and aim as the target camera. Change both together
  // if the two should still start aligned.
  group->cameraSniperInput =
      MakeCamera(scene, "CameraSniperInput", root, {0.0f, 20.0f, 20.0f}, {0.0f, 5.0f, kEnemyDistance}, false);

  group->aimSniper = BuildReticle(scene, root);
  group->coinCollect = BuildCoinPile(scene, root);

  // Which enemy the arrows have chosen, when there is a choice.
  GameObject* marking = Make(scene, "TargetMarker", root);
  auto* marker = marking->AddComponent<Tarsk::TargetMarker>();
  GameObject* pin = Make(scene, "Pin", marking->transform());
  auto* pinSprite = pin->AddComponent<engine::SpriteRenderer>();
  pinSprite->sprite = "marker";
  pinSprite->size = {5.0f, 5.0f};
  pinSprite->color = {1.0f, 0.42f, 0.18f, 1.0f};
  pinSprite->sortingOrder = 3;
  pinSprite->onTop = true;
  // Only the pin is switched off. The marker component sits on the parent, which stays active, so
  // it can keep running and show the pin again.
  pin->SetActive(false);
  marker->pin = pin;

  GameObject* victory = Make(scene, "VictoryFX", root, {0.0f, 0.0f, 10.0f});
  auto* effects = victory->AddComponent<Tarsk::EffectsData>();
  const engine::Color colours[] = {{1.0f, 0.35f, 0.3f, 1.0f},
                                   {0.35f, 0.8f, 1.0f, 1.0f},
                                   {1.0f, 0.85f, 0.25f, 1.0f},
                                   {0.6f, 1.0f, 0.45f, 1.0f}};
  // The count must match the colours above. The fireworks stand at x = -45, -15, 15 and 45, at
  // heights alternating between 45 and 53.
  for (int i = 0; i < 4; ++i) {
    engine::ParticleEffect* fw = EffectPresets::Firework(scene, victory->transform(), colours[i]);
    fw->transform()->set_localPosition(
        {-45.0f + 30.0f * static_cast<float>(i), 45.0f + 8.0f * static_cast<float>(i % 2), 20.0f});
    // The bursts start at 0, 0.25, 0.5 and 0.75, one after another from left to right. The preset
    // must supply at least one burst, since front() has no meaning on an empty list.
    fw->bursts.front().time = 0.25f * static_cast<float>(i);
    effects->effects.emplace_back(fw);
  }
  group->victoryFX = effects;
  group->psRecovery = EffectPresets::Heal(scene, root);

  BuildWater(scene, root, group, root);
  GameObject* island = Make(scene, "LevelIsland", root, {-190.0f, 0.0f, 170.0f}, {0.0f, 60.0f, 0.0f});
  Mesh(island, models::IslandMesh(3));
  island->set_layer(kTerrainLayer);
  group->levelIsland = island;
  BuildMaps(scene, root, group);
  BuildScrollingScenery(scene, root, group);
  BuildSky(scene, root, controllers);
  Make(scene, "MapController", controllers)->AddComponent<Tarsk::MapController>();
  // The sounds hang on the scene root, so switching off the battle group's object does not switch
  // them off too.
  BuildSounds(scene, sceneRoot, content);
  return group;
}

}  // namespace skarrow::scene
