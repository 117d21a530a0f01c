/*
 * Builds the battle's particle emitters in code, one preset per effect. Every preset calls Make
 * for a child object whose particles live in world space, then sets emission, look and cap and
 * returns the component for the caller to use. Presets that emit in bursts set the steady rate to
 * zero; the rest emit at a rate. Each cap sits above the largest burst total or the rate times the
 * longest lifetime, so a change to counts, rate or lifetime has to be checked against
 * maxParticles. Some presets return their object switched off and others leave it on.
 */
#include "scene/effect_presets.hpp"

#include "platform/core/game_object.hpp"

namespace skarrow::scene {

using engine::Color;
using engine::ParticleEffect;

ParticleEffect* EffectPresets::Make(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                    const engine::Vector3& localPosition) {
  engine::GameObject* go = scene.CreateGameObject(name, parent);
  go->transform()->set_localPosition(localPosition);
  auto* fx = go->AddComponent<ParticleEffect>();
  // Particles stay where they were emitted when the parent moves on; in local space they would be
  // carried along with it.
  fx->simulationSpace = engine::ParticleSimulationSpace::World;
  return fx;
}

// The object comes back switched off and playOnAwake is false, so the caller has to switch it on
// and also play it.
ParticleEffect* EffectPresets::MuzzleFlash(engine::Scene& scene, engine::Transform* parent) {
  ParticleEffect* fx = Make(scene, parent, "MuzzleFx", {0, 0, 0});
  fx->looping = false;
  fx->playOnAwake = false;
  fx->duration = 0.2f;
  fx->startLifetime = {0.15f, 0.35f};
  fx->startSpeed = {6.0f, 14.0f};
  fx->startSize = {2.0f, 4.0f};
  fx->startColor = {Color(1.0f, 0.85f, 0.4f, 1.0f), Color(1.0f, 0.55f, 0.15f, 1.0f)};
  fx->rateOverTime = 0.0f;
  fx->bursts = {{0.0f, 14, 20}};
  // No shape is set here, so the angle relies on the component's default shape; MuzzleSmoke and
  // Splash do the same.
  fx->coneAngle = 20.0f;
  fx->sizeOverLifetimeEnd = 0.2f;
  fx->colorOverLifetimeEnd = Color(0.4f, 0.4f, 0.4f, 0.0f);
  fx->maxParticles = 32;
  fx->gameObject()->SetActive(false);
  return fx;
}

// Sits 4 units above the parent's origin and stays switched on, so a play call is enough. Gravity
// pulls the sparks back down after the hemisphere throws them out.
ParticleEffect* EffectPresets::HitSpark(engine::Scene& scene, engine::Transform* parent) {
  ParticleEffect* fx = Make(scene, parent, "BulletHitFx", {0, 4, 0});
  fx->looping = false;
  fx->playOnAwake = false;
  fx->duration = 0.3f;
  fx->startLifetime = {0.3f, 0.7f};
  fx->startSpeed = {8.0f, 18.0f};
  fx->startSize = {1.5f, 3.5f};
  fx->startColor = {Color(1.0f, 0.9f, 0.5f, 1.0f), Color(1.0f, 0.4f, 0.1f, 1.0f)};
  fx->gravityModifier = 1.0f;
  fx->rateOverTime = 0.0f;
  fx->bursts = {{0.0f, 20, 28}};
  fx->shape = engine::ParticleShape::Hemisphere;
  fx->shapeRadius = 1.5f;
  fx->sizeOverLifetimeEnd = 0.1f;
  fx->colorOverLifetimeEnd = Color(0.2f, 0.2f, 0.2f, 0.0f);
  fx->maxParticles = 40;
  return fx;
}

// The size scales the particles and the emitting radius but not speed or rate: size 2 gives
// particles of 3 to 6 from a radius of 2. At most about 22 * 1.2 = 26 are alive at once, well
// under the cap of 48.
ParticleEffect* EffectPresets::Fire(engine::Scene& scene, engine::Transform* parent, float size) {
  ParticleEffect* fx = Make(scene, parent, "BurnFx", {0, 0, 0});
  fx->playOnAwake = false;
  fx->duration = 1.0f;
  fx->startLifetime = {0.6f, 1.2f};
  fx->startSpeed = {2.0f, 5.0f};
  fx->startSize = {1.5f * size, 3.0f * size};
  fx->startColor = {Color(1.0f, 0.75f, 0.2f, 1.0f), Color(1.0f, 0.35f, 0.05f, 1.0f)};
  // Negative gravity makes the flames rise.
  fx->gravityModifier = -0.3f;
  fx->rateOverTime = 22.0f;
  fx->shape = engine::ParticleShape::Sphere;
  fx->shapeRadius = 1.0f * size;
  fx->sizeOverLifetimeEnd = 0.3f;
  fx->colorOverLifetimeEnd = Color(0.25f, 0.22f, 0.2f, 0.0f);
  fx->maxParticles = 48;
  fx->transform()->set_localEulerAngles({-90.0f, 0.0f, 0.0f});  // the cone opens upwards
  fx->gameObject()->SetActive(false);
  return fx;
}

// Unlike Fire, the size also scales the speed, so a larger blast spreads further in the same time:
// size 2 gives speeds of 20 to 52. The particle counts stay the same, which keeps the cap valid
// for any size.
ParticleEffect* EffectPresets::Explosion(engine::Scene& scene, engine::Transform* parent, float size) {
  ParticleEffect* fx = Make(scene, parent, "DeadFx", {0, 0, 0});
  fx->looping = false;
  fx->playOnAwake = false;
  fx->duration = 0.6f;
  fx->startLifetime = {0.6f, 1.4f};
  fx->startSpeed = {10.0f * size, 26.0f * size};
  fx->startSize = {4.0f * size, 8.0f * size};
  fx->startColor = {Color(1.0f, 0.85f, 0.35f, 1.0f), Color(0.95f, 0.3f, 0.05f, 1.0f)};
  fx->gravityModifier = 0.4f;
  fx->rateOverTime = 0.0f;
  // The second burst starts at 0.25 and its particles live up to 1.4, so the last fade at about
  // 1.65, long after the duration of 0.6. Switching the object off when the duration ends would
  // cut the blast short. Together the bursts emit at most 85, under the cap of 96.
  fx->bursts = {{0.0f, 40, 60}, {0.25f, 15, 25}};
  fx->shape = engine::ParticleShape::Sphere;
  fx->shapeRadius = 2.0f * size;
  fx->sizeOverLifetimeEnd = 0.4f;
  fx->colorOverLifetimeEnd = Color(0.15f, 0.15f, 0.15f, 0.0f);
  fx->maxParticles = 96;
  fx->gameObject()->SetActive(false);
  return fx;
}

// A steady spray that comes back switched off and has to be played by the caller. With 30 a second
// living up to 1 second, about 30 are alive at once.
ParticleEffect* EffectPresets::BowWave(engine::Scene& scene, engine::Transform* parent) {
  ParticleEffect* fx = Make(scene, parent, "WaterFlowing", {0, 0, 0});
  fx->playOnAwake = false;
  fx->duration = 1.0f;
  fx->startLifetime = {0.5f, 1.0f};
  fx->startSpeed = {3.0f, 7.0f};
  fx->startSize = {1.0f, 2.5f};
  fx->startColor = {Color(1.0f, 1.0f, 1.0f, 0.9f), Color(0.8f, 0.92f, 1.0f, 0.7f)};
  fx->gravityModifier = 0.8f;
  fx->rateOverTime = 30.0f;
  fx->shape = engine::ParticleShape::Hemisphere;
  fx->shapeRadius = 2.0f;
  fx->sizeOverLifetimeEnd = 0.5f;
  fx->colorOverLifetimeEnd = Color(1.0f, 1.0f, 1.0f, 0.0f);
  fx->maxParticles = 48;
  fx->gameObject()->SetActive(false);
  return fx;
}

// Leaves playOnAwake and looping at the component's defaults and the object switched on, unlike
// the presets that wait for a play call.
ParticleEffect* EffectPresets::Smoke(engine::Scene& scene, engine::Transform* parent) {
  ParticleEffect* fx = Make(scene, parent, "Smoke", {0, 0, 0});
  fx->duration = 2.0f;
  fx->startLifetime = {1.5f, 2.5f};
  fx->startSpeed = {1.0f, 3.0f};
  fx->startSize = {2.0f, 4.0f};
  fx->startColor = {Color(0.35f, 0.35f, 0.38f, 0.7f), Color(0.55f, 0.55f, 0.6f, 0.5f)};
  fx->gravityModifier = -0.15f;
  fx->rateOverTime = 6.0f;
  // An end size above 1 makes the puffs grow while the end colour's zero alpha fades them out.
  fx->sizeOverLifetimeEnd = 2.5f;
  fx->colorOverLifetimeEnd = Color(0.6f, 0.6f, 0.65f, 0.0f);
  fx->maxParticles = 24;
  fx->transform()->set_localEulerAngles({-90.0f, 0.0f, 0.0f});
  return fx;
}

// The caller's colour is one end of the start range, the other being a fixed pale yellow, so the
// sparks vary between the two.
ParticleEffect* EffectPresets::Firework(engine::Scene& scene, engine::Transform* parent,
                                        const engine::Color& color) {
  ParticleEffect* fx = Make(scene, parent, "Firework", {0, 0, 0});
  fx->playOnAwake = false;
  fx->duration = 1.2f;
  fx->startLifetime = {0.9f, 1.6f};
  fx->startSpeed = {14.0f, 24.0f};
  fx->startSize = {1.5f, 2.5f};
  fx->startColor = {color, Color(1.0f, 1.0f, 0.9f, 1.0f)};
  fx->gravityModifier = 0.6f;
  fx->rateOverTime = 0.0f;
  // The last value matches the duration of 1.2. Sparks live up to 1.6, so two bursts can overlap,
  // and 2 * 55 = 110 still fits the cap of 128.
  fx->bursts = {{0.0f, 40, 55, 0, 1.2f}};
  fx->shape = engine::ParticleShape::Sphere;
  fx->shapeRadius = 0.5f;
  fx->sizeOverLifetimeEnd = 0.2f;
  // Only the caller's red, green and blue are used here; alpha is forced to 0 so the sparks fade
  // out whatever alpha came in.
  fx->colorOverLifetimeEnd = Color(color.r, color.g, color.b, 0.0f);
  fx->maxParticles = 128;
  return fx;
}

// Emits at a steady rate but does not loop, so one play gives about 40 particles over its second.
// The wide radius of 10 spreads them around the parent, and negative gravity lifts them.
ParticleEffect* EffectPresets::Heal(engine::Scene& scene, engine::Transform* parent) {
  ParticleEffect* fx = Make(scene, parent, "PsRecovery", {0, 2, 0});
  fx->looping = false;
  fx->playOnAwake = false;
  fx->duration = 1.0f;
  fx->startLifetime = {0.8f, 1.4f};
  fx->startSpeed = {4.0f, 9.0f};
  fx->startSize = {1.5f, 3.0f};
  fx->startColor = {Color(0.4f, 1.0f, 0.5f, 1.0f), Color(0.8f, 1.0f, 0.6f, 1.0f)};
  fx->gravityModifier = -0.4f;
  fx->rateOverTime = 40.0f;
  fx->shape = engine::ParticleShape::Sphere;
  fx->shapeRadius = 10.0f;
  fx->sizeOverLifetimeEnd = 0.2f;
  fx->colorOverLifetimeEnd = Color(0.6f, 1.0f, 0.6f, 0.0f);
  fx->maxParticles = 64;
  fx->transform()->set_localEulerAngles({-90.0f, 0.0f, 0.0f});
  return fx;
}

ParticleEffect* EffectPresets::MuzzleSmoke(engine::Scene& scene, engine::Transform* parent) {
  ParticleEffect* fx = Make(scene, parent, "MuzzleSmoke", {0, 0, 0});
  // Its own seed: a shot's looks take nothing from the game's random numbers.
  fx->useAutoRandomSeed = false;
  // The four shot effects use different fixed seeds, 101 to 104, so they do not share one
  // sequence. Two emitters made by the same preset do start from the same seed.
  fx->randomSeed = 101u;
  fx->looping = false;
  fx->playOnAwake = false;
  fx->duration = 0.3f;
  fx->startLifetime = {1.0f, 1.8f};
  fx->startSpeed = {3.0f, 8.0f};
  fx->startSize = {3.0f, 5.5f};
  fx->startColor = {Color(0.82f, 0.82f, 0.84f, 0.85f), Color(0.55f, 0.55f, 0.58f, 0.7f)};
  fx->gravityModifier = -0.1f;
  fx->rateOverTime = 0.0f;
  // A smaller second puff follows at 0.08, inside the duration of 0.3. At most 14 + 6 = 20
  // particles are emitted per play, under the cap of 24.
  fx->bursts = {{0.0f, 10, 14}, {0.08f, 4, 6}};
  fx->coneAngle = 30.0f;
  fx->sizeOverLifetimeEnd = 2.6f;
  fx->colorOverLifetimeEnd = Color(0.7f, 0.7f, 0.72f, 0.0f);
  fx->maxParticles = 24;
  return fx;
}

// The streak comes from the emitter's own movement: particles start almost at rest and stay behind
// in world space. Neither looping nor playOnAwake is changed from the component's defaults.
ParticleEffect* EffectPresets::Trail(engine::Scene& scene, engine::Transform* parent) {
  ParticleEffect* fx = Make(scene, parent, "Trail", {0, 0, 0});
  // Its own seed: a shot's looks take nothing from the game's random numbers.
  fx->useAutoRandomSeed = false;
  fx->randomSeed = 102u;
  fx->duration = 1.0f;
  fx->startLifetime = {0.25f, 0.45f};
  fx->startSpeed = {0.0f, 0.6f};
  fx->startSize = {1.4f, 2.2f};
  fx->startColor = {Color(1.0f, 0.9f, 0.45f, 1.0f), Color(1.0f, 0.5f, 0.12f, 0.9f)};
  fx->rateOverTime = 70.0f;
  fx->shape = engine::ParticleShape::Sphere;
  fx->shapeRadius = 0.3f;
  fx->sizeOverLifetimeEnd = 0.15f;
  fx->colorOverLifetimeEnd = Color(0.5f, 0.45f, 0.4f, 0.0f);
  fx->maxParticles = 48;
  return fx;
}

ParticleEffect* EffectPresets::Splash(engine::Scene& scene, engine::Transform* parent) {
  ParticleEffect* fx = Make(scene, parent, "MissSplash", {0, 0, 0});
  // Its own seed: a shot's looks take nothing from the game's random numbers.
  fx->useAutoRandomSeed = false;
  fx->randomSeed = 103u;
  fx->looping = false;
  fx->playOnAwake = false;
  fx->duration = 0.4f;
  fx->startLifetime = {0.8f, 1.5f};
  fx->startSpeed = {14.0f, 30.0f};
  fx->startSize = {2.0f, 4.5f};
  fx->startColor = {Color(1.0f, 1.0f, 1.0f, 0.95f), Color(0.7f, 0.88f, 1.0f, 0.85f)};
  // Strong gravity brings the fast water down again within its short life.
  fx->gravityModifier = 2.2f;
  fx->rateOverTime = 0.0f;
  fx->bursts = {{0.0f, 40, 50}, {0.15f, 12, 18}};
  fx->coneAngle = 16.0f;
  fx->shapeRadius = 2.0f;
  fx->sizeOverLifetimeEnd = 0.6f;
  fx->colorOverLifetimeEnd = Color(0.85f, 0.95f, 1.0f, 0.0f);
  fx->maxParticles = 72;
  fx->transform()->set_localEulerAngles({-90.0f, 0.0f, 0.0f});  // the cone straight up
  fx->gameObject()->SetActive(false);
  return fx;
}

ParticleEffect* EffectPresets::Debris(engine::Scene& scene, engine::Transform* parent) {
  ParticleEffect* fx = Make(scene, parent, "Debris", {0, 0, 0});
  // Its own seed: a shot's looks take nothing from the game's random numbers.
  fx->useAutoRandomSeed = false;
  fx->randomSeed = 104u;
  fx->looping = false;
  fx->playOnAwake = false;
  fx->duration = 0.2f;
  fx->startLifetime = {1.0f, 1.7f};
  fx->startSpeed = {10.0f, 24.0f};
  fx->startSize = {0.9f, 2.0f};
  fx->startColor = {Color(0.45f, 0.3f, 0.17f, 1.0f), Color(0.2f, 0.17f, 0.15f, 1.0f)};
  fx->gravityModifier = 2.5f;
  fx->rateOverTime = 0.0f;
  // One play emits at most 8 planks, while the cap of 64 leaves room for a larger burst or for
  // hits in quick succession.
  fx->bursts = {{0.0f, 6, 8}};
  fx->shape = engine::ParticleShape::Hemisphere;
  fx->shapeRadius = 1.5f;
  fx->sizeOverLifetimeEnd = 0.8f;
  // Alpha ends at 0.6 and not 0, so planks stay solid until they vanish.
  fx->colorOverLifetimeEnd = Color(0.2f, 0.17f, 0.15f, 0.6f);
  fx->maxParticles = 64;
  return fx;
}

}  // namespace skarrow::scene
