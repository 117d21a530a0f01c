#pragma once

#include <memory>
#include <vector>

#include "platform/anim/particle_effect.hpp"
#include "platform/anim/sprite_renderer.hpp"
#include "platform/anim/world_text.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/sdk/ad_mediation_sdk.hpp"
#include "platform/ui/image.hpp"

namespace engine {

// Brings the demo scene to life: ships riding the swell, a pulsing reticle, a rising damage
// number, a power bar; a press fires the cannon (sound and muzzle smoke), a release lands a
// hit on the enemy. It can also run an ad SDK with a banner and an interstitial up.
class DemoDirector : public Behaviour {
  ENGINE_COMPONENT(DemoDirector)

 public:
  std::vector<Ref<Transform>> ships;
  Ref<Transform> reticle;
  Ref<WorldText> damage;
  Ref<ParticleEffect> muzzle;
  Ref<ParticleEffect> impact;
  Ref<Image> powerFill;
  // With house ads on: the SDK this scene runs, moved on by the frame's real time.
  std::shared_ptr<sdk::AdMediationSdk> ads;

  void Update() override;

 private:
  void StepAds();

  enum class AdStep { Start, Loading, Shown };
  AdStep m_AdStep = AdStep::Start;
  bool m_BannerShown = false;
  float m_DamageAge = 0.0f;
  int m_Shots = 0;
};

}  // namespace engine
