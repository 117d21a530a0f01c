/*
 * Starts and clears a list of particle effects as one unit, skipping entries whose reference no
 * longer resolves.
 */
#pragma once

#include <vector>

#include "platform/anim/particle_effect.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"

namespace Tarsk {

// A set of effects played and cleared together (the victory fireworks).
class EffectsData : public engine::Behaviour {
  ENGINE_COMPONENT(EffectsData)

 public:
  std::vector<engine::Ref<engine::ParticleEffect>> effects;

  void ShowAll() {
    for (auto& e : effects)
      if (engine::ParticleEffect* fx = e.Get()) {
        // Activated before Play, so an effect whose object was left inactive can run; HideAll
        // clears the particles but leaves the object active.
        fx->gameObject()->SetActive(true);
        fx->Play();
      }
  }
  void HideAll() {
    for (auto& e : effects)
      if (engine::ParticleEffect* fx = e.Get())
        fx->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
  }

  void OnCloned(const engine::CloneMap& map) override {
    for (auto& e : effects) e = map.Remap(e);
  }
};

}  // namespace Tarsk
