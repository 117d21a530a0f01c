#include "scene/game_scene.hpp"

#include "arena/arena_pictures.hpp"
#include "arena/countdown_controller.hpp"
#include "autoplay/auto_play_controller.hpp"
#include "battle/camera_controller.hpp"
#include "battle/game_controller.hpp"
#include "battle/sniper_controller.hpp"
#include "battle/sound_group.hpp"
#include "collection/ship_collection_controller.hpp"
#include "data/data_controller.hpp"
#include "data/design_data_controller.hpp"
#include "data/formula_controller.hpp"
#include "devtools/cheat_code.hpp"
#include "devtools/cheat_code_controller.hpp"
#include "framework/base_behaviour.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/module_controller.hpp"
#include "framework/pool.hpp"
#include "framework/static_objects_container.hpp"
#include "framework/templates/empty_controller.hpp"
#include "framework/templates/empty_group.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "scene/battle_scene.hpp"
#include "scene/battle_screen.hpp"
#include "scene/battle_tracking.hpp"
#include "scene/consent_screen.hpp"
#include "scene/developer_tools.hpp"
#include "services/ab_test_controller.hpp"
#include "services/ads_controller.hpp"
#include "services/main_thread_dispatcher.hpp"
#include "services/notification_controller.hpp"
#include "services/service_settings.hpp"
#include "services/services_controller.hpp"
#include "services/tracking_event/tracking_event_sources.hpp"
#include "ui/popup/gift_code_controller.hpp"
#include "ui/popup/popup_controller.hpp"
#include "ui/popup/popup_gift_code.hpp"
#include "ui/ui_controller.hpp"

namespace skarrow::scene {

void BuildGameScene(engine::Scene& scene, const GameContent& content) {
  // Every button a finger clicks answers with the click, as the settings allow.
  engine::Button::SetClickHook([] {
    if (Tarsk::SoundGroup* sound = Tarsk::BaseController::Sound()) sound->PlayClick();
  });
  // Controllers under the event controller, in the order their start-up must run: the
  // services first, then the player record before anything that reads it.
  engine::GameObject* root = scene.CreateGameObject("EventController");
  auto* events = root->AddComponent<Tarsk::EventController>();
  events->m_IsDontDestroy = false;

  auto* services = scene.CreateGameObject("ServicesController", root->transform())
                       ->AddComponent<Tarsk::ServicesController>();
  if (content.servicesConfig) services->config = *content.servicesConfig;
  auto* data =
      scene.CreateGameObject("DataController", root->transform())->AddComponent<Tarsk::DataController>();
  data->m_GameConfig = content.config;
  data->m_DataSecure = services->DataSecure();
  // After the data controller: the concluded A/B results need the configuration in Pool.
  scene.CreateGameObject("ABTestController", root->transform())
      ->AddComponent<Tarsk::ABTestController>()
      ->runStateSwitches = content.runStateSwitches;
  scene.CreateGameObject("AdsController", root->transform())->AddComponent<Tarsk::AdsController>();
  scene.CreateGameObject("FormulaController", root->transform())->AddComponent<Tarsk::FormulaController>();
  scene.CreateGameObject("DesignDataController", root->transform())
      ->AddComponent<Tarsk::DesignDataController>();
  // The battle: after the records are loaded and the design table chosen.
  scene.CreateGameObject("GameController", root->transform())->AddComponent<Tarsk::GameController>();
  scene.CreateGameObject("CameraController", root->transform())->AddComponent<Tarsk::CameraController>();
  auto* sniper =
      scene.CreateGameObject("SniperController", root->transform())->AddComponent<Tarsk::SniperController>();
  scene.CreateGameObject("UIController", root->transform())->AddComponent<Tarsk::UIController>();
  // After the screen's controller: it binds the start screen's card buttons the screen has built.
  scene.CreateGameObject("ShipCollectionController", root->transform())
      ->AddComponent<Tarsk::ShipCollectionController>();
  // After the screen's controller, which answers the end of the countdown.
  scene.CreateGameObject("CountdownController", root->transform())
      ->AddComponent<Tarsk::CountdownController>();
  // After the screen's controller: a popup hears an event once the screen has reacted to it.
  scene.CreateGameObject("PopupController", root->transform())->AddComponent<Tarsk::PopupController>();
  auto* giftCodes = scene.CreateGameObject("GiftCodeController", root->transform())
                        ->AddComponent<Tarsk::GiftCodeController>();
  giftCodes->settings = Tarsk::ServiceSettings::FromCurrent();
  scene.CreateGameObject("NotificationController", root->transform())
      ->AddComponent<Tarsk::NotificationController>()
      ->notifications = content.notifications;
  // After the screen's controllers: the bot presses what they have wired.
  scene.CreateGameObject("AutoPlayController", root->transform())->AddComponent<Tarsk::AutoPlayController>();
  scene.CreateGameObject("TemplateController", root->transform())->AddComponent<Tarsk::EmptyController>();
  // Last: its commands follow those of the controllers above, and it reads the screen's popups.
  scene.CreateGameObject("CheatCodeController", root->transform())
      ->AddComponent<Tarsk::CheatCodeController>();

  // Controllers that must outlive a reload of the first scene.
  engine::GameObject* statics = scene.CreateGameObject("StaticObjects");
  statics->AddComponent<Tarsk::StaticObjectsContainer>()->staticControllersParent = statics->transform();

  // The scene groups live under one root.
  engine::GameObject* sceneRoot = scene.CreateGameObject("SceneRoot");
  engine::GameObject* group = scene.CreateGameObject("TemplateGroup", sceneRoot->transform());
  auto* empty = group->AddComponent<Tarsk::EmptyGroup>();
  empty->emptyObject = group;
  empty->emptyTransform = group->transform();
  events->m_SceneRootObj = sceneRoot;
  DeveloperTools::BuildCheatGroup(scene, sceneRoot->transform());

  // The flags and the arena's pictures are drawn from shapes, made once from the country list.
  if (content.config) Tarsk::ArenaPictures::Register(content.config->arenaConfig);
  BattleScene::Build(scene, content, sceneRoot->transform(), root->transform());
  BattleTracking::Install(services, services);
  Tarsk::UIGroup* screen = BattleScreen::Build(scene, sceneRoot->transform());
  sniper->textDragToAim = screen->textDragToAim->gameObject();
  sniper->textTapHoldToAim = screen->textTapHoldToAim->gameObject();
  sniper->textUntapToFire = screen->textUntapToFire->gameObject();
  sniper->powerBar = screen->powerBar;
  giftCodes->popup = scene.FindObjectOfType<Tarsk::PopupGiftCode>(true);

  if (content.askConsent) {
    Tarsk::ConsentController* consent = ConsentScreen::Build(scene, services->config);
    // One ad SDK: consent starts it, the advertisements use it afterwards. The simulated
    // network places the player where consent applies, so the panel is asked for.
    if (!services->adMediationSdk) {
      engine::sdk::AdMediationConfig region;
      region.consentDialogState = engine::sdk::ConsentDialogState::Applies;
      services->adMediationSdk = std::make_shared<engine::sdk::AdMediationSdk>(region);
    }
    consent->adMediationSdk = services->adMediationSdk;
  }
  DeveloperTools::BuildInspector(scene, *screen);
  // After the event controller: the stored verbose-log switch has the last word over its
  // device rule. The console's commands are put up on the first frame, after every wake-up.
  DeveloperTools::BuildModules(scene);
}

void ResetGameRegistries() {
  Tarsk::BaseBehaviour::ClearFindCache();
  Tarsk::EventController::ResetStatics();
  Tarsk::Controllers::Clear();
  Tarsk::Pool::Clear();
  Tarsk::MainThreadDispatcher::Reset();
  Tarsk::TrackingEvent::TrackingEventSources::Clear();
  Tarsk::BaseController::m_DesignConfig = nullptr;
  TarskModules::ModuleController::ResetStatics();
  Tarsk::CheatCodeController::ResetStatics();
  // A console left open by the last game must not keep the next one's screen deaf.
  TarskModules::CheatCode::ResetGameInputHolds();
  engine::EventSystem::SetInputEnabled(true);
}

void RegisterScenes(engine::Scene& scene, GameContent content) {
  scene.RegisterScene(kGameSceneIndex, [content](engine::Scene& s) { BuildGameScene(s, content); });
}

}  // namespace skarrow::scene
