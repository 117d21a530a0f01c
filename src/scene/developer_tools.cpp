#include "scene/developer_tools.hpp"

#include "data/cheat.hpp"
#include "devtools/cheat_code.hpp"
#include "devtools/fps_display.hpp"
#include "devtools/log_viewer.hpp"
#include "devtools/mediation_debugger_view.hpp"
#include "devtools/runtime_hierarchy.hpp"
#include "devtools/runtime_inspector.hpp"
#include "framework/module_controller.hpp"
#include "platform/core/game_object.hpp"
#include "ui/popup/gift_code_controller.hpp"
#include "ui/ui_group.hpp"

namespace skarrow::scene {

namespace {

engine::Behaviour* FindConsole(engine::GameObject& root) {
  return root.GetComponentInChildren<TarskModules::CheatCode>(true);
}

template <class T>
T* AddInactiveChild(engine::Scene& scene, const char* name, engine::Transform* parent) {
  engine::GameObject* go = scene.CreateGameObject(name, parent);
  T* component = go->AddComponent<T>();
  go->SetActive(false);
  return component;
}

}  // namespace

void DeveloperTools::BuildModules(engine::Scene& scene) {
  TarskModules::ModuleController::SetFinders(&FindConsole, nullptr);
  engine::GameObject* modules = scene.CreateGameObject("ModuleController");
  // Woken once the whole tree is there, whether or not a scene builder holds the wake-ups
  // back: the controller looks its console up when it wakes.
  modules->SetActive(false);
  modules->AddComponent<TarskModules::ModuleController>();
  engine::GameObject* console = scene.CreateGameObject("CheatCode", modules->transform());
  console->AddComponent<TarskModules::CheatCode>();
  AddInactiveChild<TarskModules::LogViewer>(scene, "Reporter", console->transform());
  AddInactiveChild<TarskModules::FPSDisplay>(scene, "FPS", console->transform());
  AddInactiveChild<TarskModules::MediationDebuggerView>(scene, "MediationDebugger", console->transform());
  modules->SetActive(true);
  // The gift-code popup's hidden code opens the console's log viewer.
  Tarsk::GiftCodeController::LogViewer() = [] {
    if (TarskModules::CheatCode* c = TarskModules::CheatCode::Instance())
      if (auto* viewer = c->gameObject()->GetComponentInChildren<TarskModules::LogViewer>(true))
        viewer->Show();
  };
}

void DeveloperTools::BuildCheatGroup(engine::Scene& scene, engine::Transform* sceneRoot) {
  // No bonuses in the shipped scene.
  scene.CreateGameObject("Cheat", sceneRoot)->AddComponent<Tarsk::Cheat>();
  TarskModules::RuntimeInspector::RegisterFields<Tarsk::Cheat>();
}

void DeveloperTools::BuildInspector(engine::Scene& scene, Tarsk::UIGroup& screen) {
  engine::Transform* parent = screen.gameObject()->transform();
  auto* inspector = AddInactiveChild<TarskModules::RuntimeInspector>(scene, "RuntimeInspector", parent);
  auto* tree = AddInactiveChild<TarskModules::RuntimeHierarchy>(scene, "RuntimeHierarchy", parent);
  // First under the screen: they draw with the debug GUI, and the screen's own parts keep
  // their order (the dialogs last, over everything).
  inspector->transform()->SetAsFirstSibling();
  tree->transform()->SetAsFirstSibling();
}

}  // namespace skarrow::scene
