#pragma once

#include <string>

#include "platform/anim/particle_effect.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"

namespace skarrow::scene {

// The battle's particle effects, each a child object with its emitter tuned for its job.
class EffectPresets {
 public:
  static engine::ParticleEffect* MuzzleFlash(engine::Scene& scene, engine::Transform* parent);
  static engine::ParticleEffect* HitSpark(engine::Scene& scene, engine::Transform* parent);
  static engine::ParticleEffect* Fire(engine::Scene& scene, engine::Transform* parent, float size);
  static engine::ParticleEffect* Explosion(engine::Scene& scene, engine::Transform* parent, float size);
  static engine::ParticleEffect* BowWave(engine::Scene& scene, engine::Transform* parent);
  static engine::ParticleEffect* Smoke(engine::Scene& scene, engine::Transform* parent);
  static engine::ParticleEffect* Firework(engine::Scene& scene, engine::Transform* parent,
                                          const engine::Color& color);
  static engine::ParticleEffect* Heal(engine::Scene& scene, engine::Transform* parent);
  // A shot's weight: the smoke the cannon blows out, the glowing trail behind the ball, the
  // water thrown up by a miss and the planks thrown off by a hit (its count set by the damage).
  static engine::ParticleEffect* MuzzleSmoke(engine::Scene& scene, engine::Transform* parent);
  static engine::ParticleEffect* Trail(engine::Scene& scene, engine::Transform* parent);
  static engine::ParticleEffect* Splash(engine::Scene& scene, engine::Transform* parent);
  static engine::ParticleEffect* Debris(engine::Scene& scene, engine::Transform* parent);

 private:
  static engine::ParticleEffect* Make(engine::Scene& scene, engine::Transform* parent,
                                      const std::string& name, const engine::Vector3& localPosition);
};

}  // namespace skarrow::scene
