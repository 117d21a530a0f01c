/*
 * Assembles a complete sea battle scene in code: camera, sky, water, islands, ships, effects,
 * world labels and a HUD. The helpers make meshes, ships and UI elements, and Build places them
 * and hands the moving parts to a DemoDirector, which animates them from then on. Several
 * positions here match numbers in the ship mesh or in the director, so they have to change
 * together. BuildWithAds runs Build first, then starts an ad SDK and gives it to that director.
 */
#include "platform/render/demo_scene.hpp"

#include <array>
#include <cmath>
#include <memory>

#include "platform/anim/camera.hpp"
#include "platform/anim/gradient_sky.hpp"
#include "platform/anim/mesh_renderer.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/anim/sprite_renderer.hpp"
#include "platform/anim/water_surface.hpp"
#include "platform/anim/world_text.hpp"
#include "platform/log/log.hpp"
#include "platform/render/builtin_meshes.hpp"
#include "platform/render/demo_director.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace engine {
namespace {

// Shared by the camera and FacingCamera(), so sprites are turned towards the place the camera
// really stands.
const Vector3 kCameraAt{0.0f, 9.0f, -30.0f};

// A ship of boxes, bow towards +Z: hull, deck house, bridge, funnel, mast and a gun.
std::shared_ptr<const Mesh> ShipMesh(const Color& hull, const Color& deck, float length) {
  Mesh m;
  m.name = "demo ship";
  // Widths follow the length, so a ship of 16 is 4.48 wide, while the heights below are fixed.
  const float w = length * 0.28f;
  const Color white{0.92f, 0.92f, 0.88f, 1.0f};
  const Color dark{0.18f, 0.18f, 0.21f, 1.0f};
  // Spans y from -0.4 to 1.2, so the bottom of the hull lies below the ship's origin, which is
  // placed at sea level.
  m.Append(BuiltinMeshes::Box({w, 1.6f, length}, hull, {0.0f, 0.4f, 0.0f}));
  // Runs from 0.44 to 0.72 of the length, overlapping the hull that ends at 0.5, so no gap shows
  // between them.
  m.Append(BuiltinMeshes::Box({w * 0.7f, 1.2f, length * 0.28f}, hull, {0.0f, 0.6f, length * 0.58f}));  // bow
  // Slightly wider than the hull and sunk into its top (1.175 to 1.425), so their side and top
  // faces do not coincide and flicker.
  m.Append(BuiltinMeshes::Box({w * 1.02f, 0.25f, length * 1.0f}, deck, {0.0f, 1.3f, 0.0f}));
  m.Append(BuiltinMeshes::Box({w * 0.7f, 1.6f, length * 0.3f}, white, {0.0f, 2.2f, -length * 0.12f}));
  m.Append(BuiltinMeshes::Box({w * 0.55f, 1.1f, length * 0.16f}, white, {0.0f, 3.5f, -length * 0.06f}));
  m.Append(BuiltinMeshes::Box({w * 0.3f, 2.2f, w * 0.3f}, dark, {0.0f, 3.6f, -length * 0.3f}));      // funnel
  m.Append(BuiltinMeshes::Box({0.18f, 5.5f, 0.18f}, dark, {0.0f, 5.4f, length * 0.08f}));            // mast
  m.Append(BuiltinMeshes::Box({w * 0.5f, 0.7f, w * 0.5f}, dark, {0.0f, 1.8f, length * 0.3f}));       // turret
  // The tip is at 0.56 of the length and 1.9 up; the muzzle effect in Build is placed by these
  // numbers.
  m.Append(BuiltinMeshes::Box({0.25f, 0.25f, length * 0.22f}, dark, {0.0f, 1.9f, length * 0.45f}));  // barrel
  return std::make_shared<const Mesh>(std::move(m));
}

// A rocky island: a ring of jagged slopes around a peak.
std::shared_ptr<const Mesh> IslandMesh(float radius, float height, unsigned seed) {
  Mesh m;
  m.name = "demo island";
  const int n = 9;
  const Color rock{0.42f, 0.40f, 0.36f, 1.0f}, grass{0.30f, 0.50f, 0.26f, 1.0f},
      sand{0.80f, 0.74f, 0.55f, 1.0f};
  auto jitter = [&](int i) {
    // A repeatable scatter from index and seed. The fmod part lies between -1 and 1, so odd
    // corners get a factor of 0.25 to 1.25 and even ones 0.55 to 0.95, which makes the outline
    // jagged.
    return 0.75f + 0.5f * std::fmod(std::sin(static_cast<float>(i * 12.9898f + seed)) * 43758.5f, 1.0f) *
                       (i % 2 ? 1.0f : -0.4f);
  };
  const Vector3 peak(0.0f, height, 0.0f);
  for (int i = 0; i < n; ++i) {
    const float a0 = 6.2831853f * i / n, a1 = 6.2831853f * (i + 1) / n;
    // The index wraps, so the last slope (i = 8) ends on the radius of corner 0 and the ring
    // closes.
    const float r0 = radius * jitter(i), r1 = radius * jitter((i + 1) % n);
    const Vector3 b0(std::cos(a0) * r0, -0.5f, std::sin(a0) * r0),
        b1(std::cos(a1) * r1, -0.5f, std::sin(a1) * r1);
    // A middle ring at 55% of the base radius and a little under 45% of the height: for height 26
    // it lies at 11.425, as the base's own -0.5 is scaled in as well.
    const Vector3 m0 = b0 * 0.55f + Vector3(0.0f, height * 0.45f, 0.0f),
                  m1 = b1 * 0.55f + Vector3(0.0f, height * 0.45f, 0.0f);
    // The sand runs outwards and down, from -0.5 at the base to -0.875 at 15% more radius.
    m.AddQuad(b0 * 1.15f + Vector3(0, -0.3f, 0), b1 * 1.15f + Vector3(0, -0.3f, 0), b1, b0, sand);
    m.AddQuad(b0, b1, m1, m0, grass);
    // Slopes 0, 3 and 6 are grass up to the peak, the other six rock.
    m.AddTriangle(m0, m1, peak, i % 3 == 0 ? grass : rock);
  }
  return std::make_shared<const Mesh>(std::move(m));
}

// The mesh is passed in shared, so ships of one kind use a single copy of the geometry.
GameObject* Ship(Scene& scene, const char* name, const std::shared_ptr<const Mesh>& mesh, const Vector3& at,
                 float yaw) {
  GameObject* go = scene.CreateGameObject(name);
  go->transform()->set_localPosition(at);
  go->transform()->set_localEulerAngles({0.0f, yaw, 0.0f});
  go->AddComponent<MeshRenderer>()->mesh = mesh;
  return go;
}

// Faces the demo camera: sprites show their -Z side.
Quaternion FacingCamera(const Vector3& at) { return LookRotation(at - kCameraAt); }

RectTransform* Element(Scene& scene, const char* name, Transform* parent, Vector2 anchor, Vector2 pivot,
                       Vector2 pos, Vector2 size) {
  GameObject* go = scene.CreateGameObject(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  // Both anchors get the same point. An element meant to stretch over its parent has to move one
  // of them afterwards, as the power bar's fill does.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

// Adds no RectTransform, so callers pass an object made by Element().
Text* AddText(GameObject* go, const char* text, float size, TextAlignment align,
              const Color& color = Color(1.0f)) {
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  return t;
}

}  // namespace

void DemoScene::Build(Scene& scene) {
  GameObject* camObj = scene.CreateGameObject("Main Camera");
  camObj->set_tag("MainCamera");
  camObj->transform()->set_localPosition(kCameraAt);
  // Looks slightly down: the target is 7 units lower and 70 further on, a pitch of about 5.7
  // degrees.
  camObj->transform()->set_localRotation(LookRotation(Vector3(0.0f, 2.0f, 40.0f) - kCameraAt));
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = 60.0f;
  // The sea ends 630 units ahead of the camera, past this plane, so its far edge is clipped away.
  // The islands, about 450 ahead at most, stay inside.
  cam->farClipPlane = 600.0f;
  // Same colour as the lower half of the sky gradient, so the two blend where both show.
  cam->backgroundColor = kSkyHorizon;

  auto* sky = scene.CreateGameObject("Sky")->AddComponent<GradientSky>();
  // Two equal stops hold the horizon colour up to the middle; the change to the top colour takes
  // place in the upper half only.
  sky->SetGradient({{0.0f, kSkyHorizon}, {0.5f, kSkyHorizon}, {1.0f, kSkyTop}});

  GameObject* sea = scene.CreateGameObject("Sea");
  sea->transform()->set_localPosition({0.0f, 0.0f, 150.0f});
  auto* water = sea->AddComponent<WaterSurface>();
  // Cells of 7.5 units, so a wave of 26 spans about three and a half of them. A coarser grid would
  // leave few points to shape it.
  water->mesh = std::make_shared<const Mesh>(BuiltinMeshes::Grid(900.0f, 120, Color(1.0f)));
  water->material.color = kSea;
  water->waveHeight = 0.8f;
  water->waveLength = 26.0f;
  water->waveSpeed = 5.0f;

  // Each entry is x, z, radius, height. Naming the type on the first lets the others be plain
  // braces.
  for (auto [x, z, r, h] : {std::array<float, 4>{-120.0f, 330.0f, 38.0f, 26.0f},
                            {150.0f, 380.0f, 50.0f, 34.0f},
                            {60.0f, 420.0f, 30.0f, 18.0f}}) {
    GameObject* island = scene.CreateGameObject("Island");
    island->transform()->set_localPosition({x, 0.0f, z});
    island->AddComponent<MeshRenderer>()->mesh = IslandMesh(r, h, static_cast<unsigned>(x));
  }

  // Created before the ships and effects, so that each can be registered as soon as it exists.
  auto* director = scene.CreateGameObject("Demo")->AddComponent<DemoDirector>();
  const auto enemyMesh = ShipMesh(kEnemyHull, {0.55f, 0.42f, 0.30f, 1.0f}, 16.0f);
  const auto allyMesh = ShipMesh({0.20f, 0.30f, 0.48f, 1.0f}, {0.60f, 0.50f, 0.38f, 1.0f}, 15.0f);
  GameObject* ally = Ship(scene, "Ally", allyMesh, {5.5f, 0.0f, -15.0f}, -8.0f);
  // The mesh has its bow towards +Z, so a yaw of 90 turns this ship broadside to the camera.
  GameObject* enemy = Ship(scene, "Enemy 1", enemyMesh, {0.0f, 0.0f, 45.0f}, 90.0f);
  GameObject* enemy2 = Ship(scene, "Enemy 2", enemyMesh, {-18.0f, 0.0f, 85.0f}, 65.0f);
  GameObject* enemy3 = Ship(scene, "Enemy 3", enemyMesh, {20.0f, 0.0f, 110.0f}, 115.0f);
  // The place in this list sets the rocking phase in the director: 0 for the ally, then 1.7, 3.4
  // and 5.1.
  for (GameObject* s : {ally, enemy, enemy2, enemy3}) director->ships.emplace_back(s->transform());

  // Funnel smoke drifting off in the wind.
  for (GameObject* s : {enemy, enemy2, enemy3}) {
    GameObject* smokeObj = scene.CreateGameObject("Smoke", s->transform());
    // Just above the funnel of a 16-unit ship, which stands at z = -0.3 * 16 = -4.8 and ends at y
    // = 4.7. Another length for the enemy mesh needs another offset here.
    smokeObj->transform()->set_localPosition({0.0f, 4.8f, -4.8f});
    // Turns the local +Z axis to within 10 degrees of straight up.
    smokeObj->transform()->set_localEulerAngles({-80.0f, 0.0f, 0.0f});
    auto* smoke = smokeObj->AddComponent<ParticleEffect>();
    smoke->simulationSpace = ParticleSimulationSpace::World;
    smoke->startLifetime = {2.0f, 3.0f};
    smoke->startSpeed = {1.5f, 2.5f};
    smoke->startSize = {1.0f, 1.6f};
    smoke->startColor = {Color(0.30f, 0.30f, 0.33f, 0.75f), Color(0.45f, 0.45f, 0.48f, 0.6f)};
    smoke->sizeOverLifetimeEnd = 3.0f;
    smoke->colorOverLifetimeEnd = Color(1.3f, 1.3f, 1.3f, 0.0f);
    smoke->rateOverTime = 12.0f;
    smoke->coneAngle = 12.0f;
    smoke->shapeRadius = 0.3f;
    smoke->gravityModifier = -0.03f;
    smoke->randomSeed = 7;
    // The fixed seed is meant to apply, so the automatic one is switched off. All three funnels
    // use the same seed.
    smoke->useAutoRandomSeed = false;
  }

  auto burst = [&](const char* name, Transform* parent, Vector3 at, Vector3 euler) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->transform()->set_localPosition(at);
    go->transform()->set_localEulerAngles(euler);
    auto* p = go->AddComponent<ParticleEffect>();
    // With no autoplay, no loop and a zero rate, nothing is emitted until the director calls Emit:
    // 24 particles at the muzzle on a press, 40 at the impact on a release.
    p->playOnAwake = false;
    p->looping = false;
    p->simulationSpace = ParticleSimulationSpace::World;
    p->rateOverTime = 0.0f;
    return p;
  };
  // Level with the ally's gun barrel and just past its tip, which lies at 0.56 * 15 = 8.4. As a
  // child of the ship it rocks with it.
  ParticleEffect* muzzle = burst("Muzzle", ally->transform(), {0.0f, 1.9f, 9.0f}, {-10.0f, 0.0f, 0.0f});
  muzzle->shape = ParticleShape::Cone;
  muzzle->coneAngle = 20.0f;
  muzzle->startLifetime = {0.8f, 1.4f};
  muzzle->startSpeed = {3.0f, 8.0f};
  muzzle->startSize = {0.8f, 1.5f};
  muzzle->startColor = {Color(0.9f, 0.9f, 0.88f, 0.9f), Color(0.7f, 0.7f, 0.7f, 0.8f)};
  muzzle->sizeOverLifetimeEnd = 3.5f;
  muzzle->colorOverLifetimeEnd = Color(1.0f, 1.0f, 1.0f, 0.0f);
  // Has no parent, so it stays put while the enemy rocks, one unit nearer the camera than that
  // ship's centre.
  ParticleEffect* impact = burst("Impact", nullptr, {0.0f, 2.0f, 44.0f}, {0.0f, 0.0f, 0.0f});
  impact->shape = ParticleShape::Hemisphere;
  // Replaces the zero angles given to burst() and points local +Z straight up.
  impact->transform()->set_localEulerAngles({-90.0f, 0.0f, 0.0f});
  impact->startLifetime = {0.6f, 1.3f};
  impact->startSpeed = {4.0f, 11.0f};
  impact->startSize = {0.6f, 1.4f};
  impact->startColor = {Color(1.0f, 0.85f, 0.3f, 1.0f), Color(1.0f, 0.45f, 0.1f, 1.0f)};
  impact->colorOverLifetimeEnd = Color(0.25f, 0.2f, 0.2f, 0.0f);
  impact->sizeOverLifetimeEnd = 2.2f;
  impact->gravityModifier = 0.6f;
  director->muzzle = muzzle;
  director->impact = impact;

  // Over the enemy: its plate, hit-point bar, the damage just dealt and the reticle.
  const Vector3 barAt{0.0f, 8.3f, 45.0f};
  GameObject* bar = scene.CreateGameObject("HP Bar");
  bar->transform()->set_localPosition(barAt);
  // Computed once from the fixed camera position; if the camera were moved, the bar would go on
  // facing the old place.
  bar->transform()->set_localRotation(FacingCamera(barAt));
  auto* back = scene.CreateGameObject("Back", bar->transform())->AddComponent<SpriteRenderer>();
  back->color = Color(0.05f, 0.05f, 0.08f, 0.8f);
  back->size = {8.4f, 1.0f};
  GameObject* fillObj = scene.CreateGameObject("Fill", bar->transform());
  // The fill covers x from -1.8 to 4.0 on a back reaching from -4.2 to 4.2, which leaves the empty
  // part at the -X end and a border of 0.2 at the other.
  fillObj->transform()->set_localPosition({1.1f, 0.0f, -0.01f});  // -Z is towards the camera
  auto* fill = fillObj->AddComponent<SpriteRenderer>();
  fill->color = Color(0.35f, 0.85f, 0.30f, 1.0f);
  fill->size = {5.8f, 0.65f};
  fill->sortingOrder = 1;

  GameObject* plate = scene.CreateGameObject("Plate");
  plate->transform()->set_localPosition(barAt + Vector3(0.0f, 1.4f, 0.0f));
  auto* plateText = plate->AddComponent<WorldText>();
  plateText->text = "Corsair  <color=#9CFF8A>120</color>/200";
  plateText->fontSize = 1.2f;
  // Turned by the billboard flag, so no rotation is set here as it is for the bar.
  plateText->billboard = true;

  GameObject* damageObj = scene.CreateGameObject("Damage");
  // Only x and z last: the director rewrites y every frame, starting from the same 9.0, along with
  // the text's alpha.
  damageObj->transform()->set_localPosition({6.5f, 9.0f, 44.0f});
  auto* damage = damageObj->AddComponent<WorldText>();
  // Shown until the first release of the mouse button puts a new number in.
  damage->text = "-42";
  damage->fontSize = 2.4f;
  damage->color = Color(1.0f, 0.62f, 0.15f, 1.0f);
  damage->billboard = true;
  director->damage = damage;

  const Vector3 reticleAt{1.5f, 2.6f, 43.0f};
  GameObject* reticle = scene.CreateGameObject("Reticle");
  reticle->transform()->set_localPosition(reticleAt);
  reticle->transform()->set_localRotation(FacingCamera(reticleAt));
  auto* ret = reticle->AddComponent<SpriteRenderer>();
  ret->sprite = "reticle";
  ret->color = Color(1.0f, 0.25f, 0.2f, 0.95f);
  // The director scales this by 0.92 to 1.08, so the reticle pulses between 4.6 and 5.4 units.
  ret->size = {5.0f, 5.0f};
  ret->sortingOrder = 2;
  director->reticle = reticle->transform();

  // Shares x and z with Enemy 2, so it hangs above that ship.
  const Vector3 markerAt{-18.0f, 11.0f, 85.0f};
  GameObject* marker = scene.CreateGameObject("Marker");
  marker->transform()->set_localPosition(markerAt);
  marker->transform()->set_localRotation(FacingCamera(markerAt));
  auto* mk = marker->AddComponent<SpriteRenderer>();
  mk->sprite = "marker";
  mk->color = Color(1.0f, 0.85f, 0.2f, 1.0f);
  mk->size = {3.0f, 3.0f};

  // The HUD on the reference canvas.
  GameObject* canvas = scene.CreateGameObject("Canvas");
  auto* root = canvas->AddComponent<RectTransform>();
  // Anchors on opposite corners with no extra size make the root cover the whole canvas, so the
  // HUD elements can hang on its edges.
  root->anchorMin = {0.0f, 0.0f};
  root->anchorMax = {1.0f, 1.0f};
  root->sizeDelta = {0.0f, 0.0f};
  Transform* c = canvas->transform();

  // Anchor and pivot are both the top left corner and y points up, so the offset reads as 48 in
  // and 44 down.
  AddText(Element(scene, "Level", c, {0, 1}, {0, 1}, {48, -44}, {420, 100})->gameObject(), "LEVEL 7", 60.0f,
          TextAlignment::Left);
  RectTransform* gold = Element(scene, "Gold", c, {1, 1}, {1, 1}, {-44, -44}, {340, 100});
  gold->gameObject()->AddComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.45f);
  // The pivot is the coin's centre, so it covers 18 to 94 units from the panel's left edge.
  auto* coin = Element(scene, "Coin", gold->transform(), {0, 0.5f}, {0.5f, 0.5f}, {56, 0}, {76, 76})
                   ->gameObject()
                   ->AddComponent<Image>();
  coin->sprite = "coin";
  coin->color = Color(1.0f, 0.78f, 0.18f, 1.0f);
  // Anchored and aligned right, so a longer amount grows towards the coin and the edge stays 28
  // units inside the panel.
  AddText(
      Element(scene, "Amount", gold->transform(), {1, 0.5f}, {1, 0.5f}, {-28, 0}, {220, 90})->gameObject(),
      "1,250", 56.0f, TextAlignment::Right, Color(1.0f, 0.92f, 0.6f, 1.0f));

  AddText(Element(scene, "Praise", c, {0.5f, 1}, {0.5f, 1}, {0, -250}, {900, 120})->gameObject(),
          "<color=#FFD23C>GREAT</color> SHOT!", 84.0f, TextAlignment::Center);

  RectTransform* power = Element(scene, "Power Bar", c, {0.5f, 0}, {0.5f, 0}, {0, 360}, {780, 46});
  power->gameObject()->AddComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.5f);
  RectTransform* powerFill = Element(scene, "Fill", power->transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0});
  // Element() put both anchors in the lower left corner; moving this one to the upper right
  // stretches the fill over the bar with its size left at zero.
  powerFill->anchorMax = {1, 1};
  auto* pf = powerFill->gameObject()->AddComponent<Image>();
  pf->color = Color(1.0f, 0.80f, 0.20f, 1.0f);
  pf->fill = ImageFill::Horizontal;
  // A starting value; the director overwrites it on its first Update.
  pf->fillAmount = 0.7f;
  director->powerFill = pf;

  // Reaches from 150 to 310 above the bottom edge, which leaves 50 units free below the power bar
  // at 360.
  RectTransform* tap = Element(scene, "Tap Button", c, {0.5f, 0}, {0.5f, 0}, {0, 150}, {640, 160});
  tap->gameObject()->AddComponent<Image>()->color = Color(0.20f, 0.70f, 0.34f, 1.0f);
  // Firing does not depend on this button: the director reads the mouse button itself.
  tap->gameObject()->AddComponent<Button>();
  AddText(
      Element(scene, "Label", tap->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 160})->gameObject(),
      "TAP TO FIRE", 66.0f, TextAlignment::Center);
}

}  // namespace engine

namespace engine {

std::shared_ptr<sdk::AdMediationSdk> DemoScene::BuildWithAds(Scene& scene, float adSeconds) {
  Build(scene);
  sdk::AdMediationConfig config;
  // No simulated waiting, so the banner and interstitial can come up soon after the scene starts.
  config.initLatencySeconds = 0.0f;
  config.loadLatencySeconds = 0.0f;
  config.interstitialSeconds = adSeconds;
  auto ads = std::make_shared<sdk::AdMediationSdk>(config);
  // Events come on the SDK's worker; the director takes the next step on the main thread.
  ads->Subscribe([](const sdk::AdEvent& e) {
    // Captures nothing and touches no scene object, which matters because it runs off the main
    // thread.
    Log::Info("ads: " + std::string(sdk::ToString(e.type)) + " " + std::string(sdk::ToString(e.format)));
  });
  // Follows the subscription, so events raised while the SDK starts are logged too.
  ads->SetSdkKey("demo");
  ads->InitializeSdk();
  // Finds the director that Build() made, whose Update ticks the SDK. Both it and the caller share
  // ownership, so the SDK lives until the last of them lets go.
  if (auto* director = scene.FindObjectOfType<DemoDirector>()) director->ads = ads;
  return ads;
}

}  // namespace engine
