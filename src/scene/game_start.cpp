/*
 * Loads the configuration and takes an engine to a loaded game scene. The content from
 * LoadGameContent is copied into a scene builder, which StartGameOn registers and then runs by
 * loading the scene at once. Seeding and the physics world come before that load, so the build
 * already meets both. What must hold again after a reload belongs inside the builder; the returned
 * hook carries just the steps of each frame.
 */
#include "scene/game_start.hpp"

#include <memory>
#include <random>
#include <string>

#include "data/config/config_loader.hpp"
#include "data/data_controller.hpp"
#include "data/game.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/utils/random_utils.hpp"
#include "platform/anim/physics_world.hpp"
#include "platform/app/application.hpp"
#include "platform/core/random.hpp"
#include "platform/log/log.hpp"
#include "platform/sdk/ad_mediation_sdk.hpp"
#include "scene/game_scene.hpp"
#include "services/consent_controller.hpp"
#include "services/services_controller.hpp"

namespace skarrow::scene {

engine::ValueOrError<GameContent> LoadGameContent(const std::filesystem::path& configFolder) {
  auto loaded = Tarsk::ConfigLoader::LoadAll(configFolder);
  if (!loaded.ok()) return engine::ValueOrError<GameContent>::Fail(loaded.error().Text());
  GameContent content;
  content.config = loaded.value().gameConfig;
  content.servicesConfig = loaded.value().servicesConfig;
  content.audioConfig = loaded.value().audioConfig;
  return engine::ValueOrError<GameContent>::Ok(std::move(content));
}

std::function<void()> StartGameOn(engine::Engine& engine, const GameContent& content,
                                  GameStartOptions options) {
  // The test is for a seed being present, not for its value, so a given 0 is used as it stands.
  const std::uint32_t seed = options.seed ? *options.seed : std::random_device{}();
  if (!options.seed) engine::Log::Info("the run's random seed is " + std::to_string(seed));
  engine::Random::InitState(seed);
  Tarsk::RandomUtils::rng.seed(seed);
  engine::PhysicsWorld::Install(engine);

  auto extend = options.extend;
  auto onSaveResult = options.onSaveResult;
  // Captured by value: the builder stays registered after this call returns, when the caller's
  // content and options may be gone.
  engine.scene().RegisterScene(kGameSceneIndex, [content, seed, extend, onSaveResult](engine::Scene& scene) {
    BuildGameScene(scene, content);
    if (onSaveResult)
      if (auto* data = scene.FindObjectOfType<Tarsk::DataController>(true)) data->onSaveResult = onSaveResult;
    // The simulated ad network (a device's; development runs bind a stand-in) draws from the
    // run's seed too.
    auto* services = scene.FindObjectOfType<Tarsk::ServicesController>(true);
    if (services && !engine::Application::isDevelopment()) {
      engine::sdk::AdMediationConfig ads;
      ads.seed = seed;
      // A start that asks for consent places the player where consent applies.
      if (content.askConsent) ads.consentDialogState = engine::sdk::ConsentDialogState::Applies;
      services->adMediationSdk = std::make_shared<engine::sdk::AdMediationSdk>(ads);
      // Both controllers hold the same SDK object, so consent and ads work on one state.
      if (auto* consent = scene.FindObjectOfType<Tarsk::ConsentController>(true))
        consent->adMediationSdk = services->adMediationSdk;
    }
    // Leaves the whole builder, so a step placed below here would be skipped in runs without
    // `extend`.
    if (!extend) return;
    for (engine::Transform* root : scene.RootList())
      if (root->gameObject()->name() == "EventController") {
        extend(scene, *root->gameObject());
        break;
      }
  });
  // Needs the registration above, and has to precede the auto-play line, which looks for the game
  // the scene brings.
  engine.scene().LoadSceneNow(kGameSceneIndex);
  if (options.autoPlay)
    if (Tarsk::Game* game = Tarsk::BaseController::Game()) game->isAutoPlay = true;

  // Looked up every frame: a reload of the scene makes a new services controller.
  return [waitForSdks = options.waitForSdks, beforeFrame = std::move(options.beforeFrame)] {
    if (waitForSdks)
      if (auto* services = Tarsk::Controllers::Get<Tarsk::ServicesController>()) services->WaitForSdks();
    if (beforeFrame) beforeFrame();
  };
}

}  // namespace skarrow::scene
