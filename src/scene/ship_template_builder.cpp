/*
 * Turns a ShipModel into a full object tree and wires its pieces into a Ship component. Two levels
 * matter throughout: the root carries the collider, HP bar and name plate, while the body holder
 * under it carries the model, effects and camera anchors. The body holder applies the body scale
 * and yaw to its children, so their poses stay in model units; anything placed on the root must be
 * multiplied by the body scale by hand. Components are linked as soon as their targets exist, and
 * the root is switched off last.
 */
#include "scene/ship_template_builder.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/animator_data.hpp"
#include "battle/cannon.hpp"
#include "battle/enemy_camera_explose.hpp"
#include "battle/explose_item.hpp"
#include "battle/explose_multi_parts.hpp"
#include "battle/hit_point.hpp"
#include "battle/ragdoll_data.hpp"
#include "battle/ship_flag.hpp"
#include "battle/ship_sniper.hpp"
#include "battle/sniper_target.hpp"
#include "battle/wheel_roll.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/box_collider.hpp"
#include "platform/anim/layer_mask.hpp"
#include "platform/anim/mesh_renderer.hpp"
#include "platform/anim/rigidbody.hpp"
#include "platform/anim/sprite_renderer.hpp"
#include "platform/anim/world_text.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/world_element_bounds.hpp"
#include "scene/effect_presets.hpp"
#include "scene/ship_animations.hpp"

namespace skarrow::scene {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using models::MeshPart;
using models::Pose;
using models::ShipModel;

namespace {

// Position, angles and scale are all local to the parent, so the same pose lands elsewhere under
// the root than under the body holder.
GameObject* Place(engine::Scene& scene, const std::string& name, Transform* parent, const Pose& pose,
                  const Vector3& scale = Vector3(1.0f)) {
  GameObject* go = scene.CreateGameObject(name, parent);
  go->transform()->set_localPosition(pose.position);
  go->transform()->set_localEulerAngles(pose.euler);
  go->transform()->set_localScale(scale);
  return go;
}

engine::MeshRenderer* Draw(GameObject* go, const MeshPart& part) {
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  renderer->mesh = part.mesh;
  return renderer;
}

// A part without a mesh still gets its object, so children and scripts can hang on it, but no
// MeshRenderer. Code that asks such an object for its renderer gets null.
GameObject* PlacePart(engine::Scene& scene, const MeshPart& part, Transform* parent,
                      const std::string& fallback) {
  GameObject* go = Place(scene, part.name.empty() ? fallback : part.name, parent, part.pose, part.scale);
  if (part.mesh) Draw(go, part);
  return go;
}

// A viewpoint at `position` looking at `target`, both in ship space.
Pose LookingAt(const Vector3& position, const Vector3& target) {
  // LookRotation wants a direction, not a point, so the two positions must differ.
  const engine::Quaternion q = engine::LookRotation(target - position);
  return {position, engine::ToEuler(q)};
}

Transform* Anchor(engine::Scene& scene, const std::string& name, Transform* parent, const Pose& pose) {
  return Place(scene, name, parent, pose)->transform();
}

// The body is held still: it ignores gravity and collisions and moves with its parent until
// something switches it over.
engine::Rigidbody* KinematicBody(GameObject* go) {
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  body->detectCollisions = false;
  return body;
}

// The Animator is added first because AnimatorData keeps a pointer to it.
Tarsk::AnimatorData* Animated(GameObject* go, std::shared_ptr<const engine::AnimatorController> controller) {
  auto* animator = go->AddComponent<engine::Animator>();
  animator->set_runtimeAnimatorController(std::move(controller));
  auto* data = go->AddComponent<Tarsk::AnimatorData>();
  data->animator = animator;
  return data;
}

// The HP bar floating over the ship, drawn at the screen's own scale so that it reads the
// same near and far: a backing strip, the fill whose x scale is the share left (from its left
// end), the number on it, and the damage text that rises from it.
Tarsk::HitPoint* BuildHpBar(engine::Scene& scene, Transform* root, const ShipModel& model, bool isAlly,
                            float bodyScale) {
  // The bar hangs on the root, outside the scaled body, so the plate position is scaled here: a
  // plate 20 high with a body scale of 1.5 puts the bar at 30.
  GameObject* bar = Place(scene, "HpBar", root, {model.plate * bodyScale, {0, 0, 0}});
  auto* hit = bar->AddComponent<Tarsk::HitPoint>();
  bar->AddComponent<engine::RectTransform>()->sizeDelta = {180.0f, 34.0f};
  // The ship under it, so that its own sails never hide the bar and the bar stays in sight
  // while the ship is, however close the camera comes.
  auto* ship = bar->AddComponent<engine::WorldElementBounds>();
  // The box is given relative to the bar, hence the subtraction. With bounds from -4 to 36 in y, a
  // plate at 40 and scale 1, the centre is 16 - 40 = -24 and the height 40, which covers -44 to -4
  // below the bar.
  ship->center = (model.boundsMin + model.boundsMax) * 0.5f * bodyScale - model.plate * bodyScale;
  ship->size = (model.boundsMax - model.boundsMin) * bodyScale;
  GameObject* back = Place(scene, "Back", bar->transform(), {});
  back->AddComponent<engine::RectTransform>()->sizeDelta = {180.0f, 34.0f};
  auto* backImage = back->AddComponent<engine::Image>();
  backImage->sprite = "pill";
  backImage->color = {0.05f, 0.05f, 0.08f, 0.8f};
  backImage->raycastTarget = false;
  GameObject* fillHolder = Place(scene, "Fill", bar->transform(), {});
  auto* fillRect = fillHolder->AddComponent<engine::RectTransform>();
  // Anchor and pivot both lie on the left edge, so shrinking the x scale pulls in the right end
  // alone. The 172 wide fill starts 4 in, leaving 4 free at each end of the 180 wide strip; at
  // half health it runs from 4 to 90.
  fillRect->anchorMin = fillRect->anchorMax = {0.0f, 0.5f};
  fillRect->pivot = {0.0f, 0.5f};
  fillRect->anchoredPosition = {4.0f, 0.0f};
  fillRect->sizeDelta = {172.0f, 26.0f};
  auto* fill = fillHolder->AddComponent<engine::Image>();
  fill->sprite = "pill";
  fill->color = isAlly ? engine::Color(0.3f, 0.85f, 0.35f, 1.0f) : engine::Color(0.92f, 0.25f, 0.2f, 1.0f);
  fill->raycastTarget = false;
  GameObject* numberObject = Place(scene, "Number", bar->transform(), {});
  numberObject->AddComponent<engine::RectTransform>()->sizeDelta = {180.0f, 34.0f};
  auto* number = numberObject->AddComponent<engine::Text>();
  number->fontSize = 28.0f;
  GameObject* damageText = Place(scene, "DamageText", bar->transform(), {{0.0f, 3.0f, 0.0f}, {0, 0, 0}});
  auto* damageRect = damageText->AddComponent<engine::RectTransform>();
  damageRect->anchoredPosition = {0.0f, Tarsk::HitPoint::kTextStartY};
  damageRect->sizeDelta = {300.0f, 60.0f};
  auto* text = damageText->AddComponent<engine::Text>();
  text->fontSize = 48.0f;
  text->color = {1.0f, 0.9f, 0.3f, 1.0f};
  text->material = "outline";
  damageText->SetActive(false);
  // The fill is handed over as a transform, since its scale is what shows the health.
  hit->renderCurrentHP = fillHolder->transform();
  hit->textCurrentHP = number;
  hit->textDamageTaken = text;
  return hit;
}

}  // namespace

// Behind and above the stern, looking far ahead over the bow, which points along +z. A ship 40
// long and 20 high gets a camera at (0, 34, -38) aimed at (0, 4, 64).
Pose ShipTemplateBuilder::CannonCameraPose(const ShipModel& m) {
  return LookingAt({0.0f, m.height + 14.0f, -m.length * 0.95f}, {0.0f, 4.0f, m.length * 1.6f});
}

Pose ShipTemplateBuilder::WaitEnemyCameraPose(const ShipModel& m) {
  // In front of a ship (where its opponent is), looking back at it.
  return LookingAt({m.length * 0.25f, m.height + 10.0f, m.length * 1.7f}, {0.0f, m.height * 0.3f, 0.0f});
}

// Ahead of the ship and off its +x side, looking back at a point 40% of the way up its height.
Pose ShipTemplateBuilder::WinCameraPose(const ShipModel& m) {
  return LookingAt({m.length * 0.95f, m.height + 12.0f, m.length * 0.75f}, {0.0f, m.height * 0.4f, 0.0f});
}

// The aim point lies at a fixed 150 units ahead and does not scale with the ship. For a ship 40
// long and 20 high the view drops 22 units over 128.
Pose ShipTemplateBuilder::SniperCameraPose(const ShipModel& m) {
  // Over the bow, ahead of the ship's own HP bar, so nothing of the ship fills the sight.
  return LookingAt({0.0f, m.height + 7.0f, m.length * 0.55f}, {0.0f, 5.0f, 150.0f});
}

// The steps depend on each other: the fragments need the renderers gathered from the hull, details
// and turret, and the cannon needs the bullet and its camera anchor. The returned ship belongs to
// an inactive object, which has to be activated before it shows.
Tarsk::Ship* ShipTemplateBuilder::Build(engine::Scene& scene, const ShipModel& model, Transform* parent,
                                        const Options& options) {
  GameObject* root = scene.CreateGameObject("Ship - " + model.id, parent);
  // This scale multiplies with the body's: 2 here and a body scale of 1.5 draw the hull at 3 times
  // its size, but size the plate by 2.
  root->transform()->set_localScale(Vector3(options.scale));
  auto* ship = root->AddComponent<Tarsk::Ship>();
  ship->isAlly = options.isAlly;
  ship->shipAnimator = Animated(root, ShipAnimations::Hull());

  // Bullets and aim rays find the ship by this box.
  const float k = options.bodyScale;
  auto* box = root->AddComponent<engine::BoxCollider>();
  box->size = Vector3(model.beam, model.height + 4.0f, model.length) * k;
  // The box reaches 4 units below the origin and stops at the model's height. For a height of 20
  // it is 24 tall with its centre at 8, so it spans -4 to 20, before the body scale is applied.
  box->center = Vector3(0.0f, (model.height + 4.0f) * 0.5f - 4.0f, 0.0f) * k;
  const int shipLayer = engine::LayerMask::NameToLayer("Ship");
  // A negative index is no usable layer, so the root then keeps the one it was created with.
  if (shipLayer >= 0) root->set_layer(shipLayer);

  // Everything of the model lives in the body; the HP bar and plate stay upright on the root.
  GameObject* bodyHolder =
      Place(scene, "Body", root->transform(), {{0, 0, 0}, {0.0f, options.bodyYaw, 0.0f}}, Vector3(k));
  Transform* modelRoot = bodyHolder->transform();

  // Hull and what stands on it.
  GameObject* hull = PlacePart(scene, model.hull, modelRoot, "Hull");
  ship->mainRender = hull->GetComponent<engine::MeshRenderer>();
  ship->mainMaterials = model.skins;
  // Both checks are needed: a hull without a mesh has no renderer, and a model may come without
  // skins.
  if (ship->mainRender && !model.skins.empty()) ship->mainRender->material = model.skins.front();
  // Gathers the renderers that stand for the whole ship, for the fragments to take over from
  // later. Details and the turret join it below; crew, loose items, wheels, gunner and captain's
  // cannon do not.
  std::vector<engine::Ref<engine::MeshRenderer>> intact{ship->mainRender};
  for (size_t i = 0; i < model.details.size(); ++i) {
    GameObject* d = PlacePart(scene, model.details[i], hull->transform(), "Detail" + std::to_string(i));
    // Details without a mesh have no renderer and are left out of the list.
    if (auto* r = d->GetComponent<engine::MeshRenderer>()) intact.emplace_back(r);
  }
  for (size_t i = 0; i < model.crew.size(); ++i) {
    GameObject* figure = PlacePart(scene, model.crew[i], hull->transform(), "Crew" + std::to_string(i));
    // One body serves as ragdoll root, as the ragdoll's sole entry and as the explosion item's
    // body, so a figure is thrown as a single rigid piece.
    engine::Rigidbody* body = KinematicBody(figure);
    auto* ragdoll = figure->AddComponent<Tarsk::RagdollData>();
    ragdoll->rootBody = body;
    ragdoll->listBodies = {body};
    figure->AddComponent<Tarsk::ExploseItem>()->rb = body;
    ship->crewAnimators.emplace_back(Animated(figure, ShipAnimations::Crew()));
  }
  for (size_t i = 0; i < model.looseItems.size(); ++i) {
    GameObject* item = PlacePart(scene, model.looseItems[i], hull->transform(), "Item" + std::to_string(i));
    item->AddComponent<Tarsk::ExploseItem>()->rb = KinematicBody(item);
  }
  // Ships without wheels get no WheelRoll component at all.
  if (!model.wheels.empty()) {
    auto* roll = hull->AddComponent<Tarsk::WheelRoll>();
    for (size_t i = 0; i < model.wheels.size(); ++i)
      roll->wheels.emplace_back(
          PlacePart(scene, model.wheels[i], hull->transform(), "Wheel" + std::to_string(i))->transform());
  }

  // Turret: the body keeps its heading while the hull turns; the turret aims.
  GameObject* body = Place(scene, "TankBody", modelRoot, model.tankBody);
  GameObject* turret = PlacePart(scene, model.turret, body->transform(), "Turret");
  engine::Rigidbody* head = KinematicBody(turret);
  ship->tankHead = head;
  ship->tankBody = body->transform();
  ship->tankHeadParent = body->transform();
  // The resting pose is read right after placing, before any aiming can turn the turret. It is
  // local to the mount stored as tankHeadParent.
  ship->tankHeadPos = turret->transform()->localPosition();
  ship->tankHeadRot = turret->transform()->localEulerAngles();
  intact.emplace_back(turret->GetComponent<engine::MeshRenderer>());
  GameObject* captain = PlacePart(scene, model.captainCannon, turret->transform(), "CaptainCannon");
  captain->SetActive(false);
  ship->captainCannon = captain;
  GameObject* gunner = PlacePart(scene, model.gunner, body->transform(), "Gunner");
  ship->gunManAnimator = Animated(gunner, ShipAnimations::Gunner());

  // The ball big enough to follow with the eye, a glow round it and a trail of sparks and smoke.
  GameObject* bullet = Place(scene, "Bullet", turret->transform(), {model.muzzle, {0, 0, 0}});
  MeshPart ball{"Ball", models::BulletMesh(), {}, Vector3(1.8f)};
  PlacePart(scene, ball, bullet->transform(), "Ball");
  auto* glow = Place(scene, "Glow", bullet->transform(), {})->AddComponent<engine::SpriteRenderer>();
  glow->sprite = "circle";
  glow->size = {4.0f, 4.0f};
  glow->color = {1.0f, 0.8f, 0.35f, 0.6f};
  glow->onTop = true;  // through the smoke and the hull it passes
  EffectPresets::Trail(scene, bullet->transform());
  EffectPresets::Smoke(scene, bullet->transform())->startSize = {1.2f, 2.2f};
  bullet->SetActive(false);
  ship->bulletTemplate = bullet;
  // The flash hangs on the turret and not on the bullet, so it stays at the barrel when the ball
  // flies off.
  ship->cannonMuzzleFx = EffectPresets::MuzzleFlash(scene, turret->transform());
  ship->cannonMuzzleFx->transform()->set_localPosition(model.muzzle);
  ship->cannonMuzzleFx->transform()->set_localEulerAngles({0.0f, -90.0f, 0.0f});  // the cone along the barrel
  EffectPresets::MuzzleSmoke(scene, ship->cannonMuzzleFx->transform());           // plays with the flash

  // Where things land and burn.
  ship->bulletTarget = Anchor(scene, "BulletTarget", modelRoot, {model.bulletTarget, {0, 0, 0}});
  ship->bulletHitFx = EffectPresets::HitSpark(scene, modelRoot);
  ship->bulletHitFx->transform()->set_localPosition(model.hitFx);
  EffectPresets::Debris(scene, ship->bulletHitFx->transform());  // plays with the sparks
  // Switching off the parent hides the debris attached to it as well.
  ship->bulletHitFx->gameObject()->SetActive(false);
  ship->missSplashFx = EffectPresets::Splash(scene, modelRoot);
  for (const Vector3& p : model.burnPoints) {
    // Fires grow with the beam but do not go below normal size: a beam of 24 gives 1.5, a beam of
    // 10 gives 1.
    engine::ParticleEffect* fire = EffectPresets::Fire(scene, modelRoot, std::max(1.0f, model.beam / 16.0f));
    fire->transform()->set_localPosition(p);
    ship->burnFx.emplace_back(fire);
  }
  for (const Vector3& p : model.deadFxPoints) {
    // The same lower limit, by length: 80 units give 1.6, and 50 or less give 1.
    engine::ParticleEffect* boom =
        EffectPresets::Explosion(scene, modelRoot, std::max(1.0f, model.length / 50.0f));
    boom->transform()->set_localPosition(p);
    ship->deadFx.emplace_back(boom);
  }
  ship->waterFlowing = EffectPresets::BowWave(scene, modelRoot);
  ship->waterFlowing->transform()->set_localPosition(model.waterFlow);
  GameObject* foam = PlacePart(scene, model.foamLine, modelRoot, "WaterFoamLine");
  foam->SetActive(false);
  ship->waterFoamLine = foam;

  // The fragments that replace the model when it blows apart.
  GameObject* fragments = Place(scene, "Fragments", modelRoot, {});
  auto* parts = fragments->AddComponent<Tarsk::ExploseMultiParts>();
  // The list has to be complete by now, since this copies it and a renderer added to it later
  // would not reach the component.
  parts->fullRenders = intact;
  for (size_t i = 0; i < model.fragments.size(); ++i) {
    GameObject* piece =
        PlacePart(scene, model.fragments[i], fragments->transform(), "Fragment" + std::to_string(i));
    auto* pieceBody = piece->AddComponent<engine::Rigidbody>();
    // Each fragment waits without physics or collisions until it is released.
    pieceBody->isKinematic = true;
    pieceBody->detectCollisions = false;
    auto* pieceBox = piece->AddComponent<engine::BoxCollider>();
    // A cube of the same size for each fragment, whatever its mesh: a beam of 20 gives sides of 6,
    // while a beam of 5 would give 1.5 and is raised to 2.
    pieceBox->size = Vector3(std::max(2.0f, model.beam * 0.3f));
    parts->allParts.emplace_back(pieceBody);
  }
  // Starts at zero scale and switched off, so the flash shows nothing until something both
  // activates and enlarges it.
  GameObject* centre =
      Place(scene, "ExploseCenter", fragments->transform(), {model.hitFx, {0, 0, 0}}, Vector3(0.0f));
  auto* flash = centre->AddComponent<engine::SpriteRenderer>();
  flash->sprite = "circle";
  flash->color = {1.0f, 0.9f, 0.6f, 0.9f};
  centre->SetActive(false);
  parts->debugCenter = centre->transform();
  // Larger than the explosions at the dead points: a length of 60 gives 1.5 here against 1.2
  // there.
  engine::ParticleEffect* blast =
      EffectPresets::Explosion(scene, fragments->transform(), std::max(1.2f, model.length / 40.0f));
  blast->transform()->set_localPosition(model.hitFx);
  parts->effect = blast->gameObject();
  parts->effectFx = blast;

  // HP bar and the arena plate above it.
  ship->hitPoint = BuildHpBar(scene, root->transform(), model, options.isAlly, k);
  // The number is set before the bar is hidden, so it already holds the configured value when the
  // bar is first shown.
  ship->hitPoint->SetHpInfo(options.hitPointsShown);
  ship->hitPoint->gameObject()->SetActive(false);
  // The plate position takes the body scale but the 4 unit gap above the bar does not: a plate at
  // 30 with a scale of 1.5 puts the bar at 45 and this at 49.
  GameObject* plate =
      Place(scene, "ShipFlag", root->transform(), {model.plate * k + Vector3(0.0f, 4.0f, 0.0f), {0, 0, 0}});
  auto* flag = plate->AddComponent<Tarsk::ShipFlag>();
  GameObject* arena = Place(scene, "ArenaInfo", plate->transform(), {});
  // The flag stands over the level and the name, so a long name never covers it.
  auto* flagSprite = Place(scene, "Flag", arena->transform(), {{0.0f, 7.4f, 0.0f}, {0, 0, 0}})
                         ->AddComponent<engine::SpriteRenderer>();
  flagSprite->size = {4.8f, 3.2f};
  auto* name = Place(scene, "Name", arena->transform(), {{0.0f, 0.0f, 0.0f}, {0, 0, 0}})
                   ->AddComponent<engine::WorldText>();
  name->billboard = true;
  name->fontSize = 3.0f;
  auto* level = Place(scene, "Level", arena->transform(), {{0.0f, 3.4f, 0.0f}, {0, 0, 0}})
                    ->AddComponent<engine::WorldText>();
  level->billboard = true;
  level->fontSize = 2.4f;
  level->color = {1.0f, 0.85f, 0.3f, 1.0f};
  // Only the inner node is hidden. The plate above it stays active, and with it the ShipFlag
  // component that refers to this node.
  arena->SetActive(false);
  flag->arenaInfo = arena;
  flag->flag = flagSprite;
  flag->txtName = name;
  flag->txtLevel = level;
  ship->shipFlag = flag;

  // Camera viewpoints.
  ship->cannonCameraObj = Anchor(scene, "CannonCamera", modelRoot, CannonCameraPose(model));
  ship->bulletCameraObj =
      // Close behind the line of fire, so the ball it rides after stays in the middle of the view.
      Anchor(scene, "BulletCamera", modelRoot,
             LookingAt({model.length * 0.16f, model.height + 7.0f, -model.length * 0.3f},
                       {0.0f, 4.0f, model.length * 2.0f}));
  ship->waitEnemyCameraObj = Anchor(scene, "WaitEnemyCamera", modelRoot, WaitEnemyCameraPose(model));
  ship->winCameraObj = Anchor(scene, "WinCamera", modelRoot, WinCameraPose(model));
  auto* explose = root->AddComponent<Tarsk::EnemyCameraExplose>();
  const float l = model.length, h = model.height;
  // A mirrored pair, close and low. For a ship 50 long and 20 high they stand at (30, 24, 45) and
  // (-30, 24, 45), looking at a point 6 units up.
  explose->exploseCamType1 = {
      Anchor(scene, "ExploseCamA1", modelRoot, LookingAt({l * 0.6f, h + 4.0f, l * 0.9f}, {0, h * 0.3f, 0})),
      Anchor(scene, "ExploseCamA2", modelRoot, LookingAt({-l * 0.6f, h + 4.0f, l * 0.9f}, {0, h * 0.3f, 0}))};
  // The wider pair, higher and further off: the same ship gets (65, 38, 75) and (-65, 38, 75),
  // aimed at its origin.
  explose->exploseCamType2 = {
      Anchor(scene, "ExploseCamB1", modelRoot, LookingAt({l * 1.3f, h + 18.0f, l * 1.5f}, {0, 0, 0})),
      Anchor(scene, "ExploseCamB2", modelRoot, LookingAt({-l * 1.3f, h + 18.0f, l * 1.5f}, {0, 0, 0}))};

  // Where an aimed shot scores: target points on the hull and the marker placed on three of them.
  auto* sniper = root->AddComponent<Tarsk::ShipSniper>();
  // This node holds the aim points and nothing else, because the sniper is given just the parent.
  // The marker is therefore placed beside it, where it cannot be taken for a target.
  GameObject* targets = Place(scene, "AimTargets", modelRoot, {});
  for (size_t i = 0; i < model.aimPoints.size(); ++i)
    Place(scene, "AimPoint" + std::to_string(i), targets->transform(), {model.aimPoints[i], {0, 0, 0}})
        ->AddComponent<Tarsk::SniperTarget>();
  GameObject* marker = Place(scene, "AimMarker", modelRoot, {model.hitFx, {0, 0, 0}});
  auto* markerSprite = marker->AddComponent<engine::SpriteRenderer>();
  markerSprite->sprite = "marker";
  markerSprite->size = {4.0f, 4.0f};
  markerSprite->color = {1.0f, 0.92f, 0.2f, 1.0f};
  markerSprite->sortingOrder = 2;
  markerSprite->onTop = true;  // a target point inside or behind the hull still shows
  marker->SetActive(false);
  sniper->randomTargetParent = targets->transform();
  sniper->templateAimTarget = marker;
  // The sniper shares the root's box, so aimed shots and ordinary hits are tested against the same
  // volume.
  sniper->listColliders = {engine::Ref<engine::Collider>(box)};
  ship->sniper = sniper;

  // Optional part. It reads the bullet camera anchor and the bullet made above, so it has to come
  // after both.
  if (options.withCannon) {
    auto* cannon = root->AddComponent<Tarsk::Cannon>();
    cannon->cameraSniperPos = Anchor(scene, "CameraSniperPos", modelRoot, SniperCameraPose(model));
    cannon->cameraBulletPos = ship->bulletCameraObj;
    // The same pose as the cannon camera but an object of its own, so moving one leaves the other
    // where it is.
    cannon->cameraPowerBarPos = Anchor(scene, "CameraPowerBarPos", modelRoot, CannonCameraPose(model));
    cannon->bullet = bullet->transform();
    ship->cannon = cannon;
  }

  // The skin goes through the ship's own setter only now, when its renderer and list of materials
  // are in place.
  if (!model.skins.empty()) ship->SetMainRenderMaterial(model.skins.front());
  ship->SetBulletFire(1);
  // Comes last, so that the calls above are made while the root's own active flag is still on.
  root->SetActive(false);
  return ship;
}

}  // namespace skarrow::scene
