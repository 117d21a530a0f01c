#pragma once

#include <memory>

#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/sdk/ad_mediation_sdk.hpp"

namespace engine {

// A small stand-in battle for trying the window renderer before the real scene exists: a
// gradient sky, a rolling sea, box-built ships, funnel smoke, world texts, a reticle and a
// few UI elements. `skarrow play --demo-scene` shows it; the window tests and the render
// benchmark look at it.
class DemoScene {
 public:
  // Colours the window tests look for.
  static constexpr Color kSkyTop{0.16f, 0.38f, 0.70f, 1.0f};
  static constexpr Color kSkyHorizon{0.78f, 0.86f, 0.92f, 1.0f};
  static constexpr Color kSea{0.03f, 0.36f, 0.42f, 1.0f};
  static constexpr Color kEnemyHull{0.78f, 0.16f, 0.12f, 1.0f};

  static void Build(Scene& scene);
  // The same, with house ads on screen: a banner at the bottom and an interstitial of
  // `adSeconds` in front of everything, from this SDK (it answers at once). Its events go
  // to the log ("ads: Hidden Interstitial").
  static std::shared_ptr<sdk::AdMediationSdk> BuildWithAds(Scene& scene, float adSeconds = 3.0f);
};

}  // namespace engine
