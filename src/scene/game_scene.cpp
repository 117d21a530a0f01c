#include "scene/game_scene.hpp"

#include "framework/event_controller.hpp"
#include "framework/static_objects_container.hpp"
#include "framework/templates/empty_controller.hpp"
#include "framework/templates/empty_group.hpp"

namespace skarrow::scene {

void BuildGameScene(engine::Scene& scene) {
  // Controllers under the event controller, in the order their start-up must run.
  engine::GameObject* root = scene.CreateGameObject("EventController");
  auto* events = root->AddComponent<Tarsk::EventController>();
  events->m_IsDontDestroy = false;
  scene.CreateGameObject("TemplateController", root->transform())->AddComponent<Tarsk::EmptyController>();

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
}

void RegisterScenes(engine::Scene& scene) { scene.RegisterScene(kGameSceneIndex, BuildGameScene); }

}  // namespace skarrow::scene
