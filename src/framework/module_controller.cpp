/*
 * Sets up the one developer-tools root that outlives scene loads, and the process-wide frame rate
 * and log filter. The finders must be set before Awake, the only place that calls them.
 */
#include "framework/module_controller.hpp"

#include "platform/app/application.hpp"
#include "platform/core/engine.hpp"
#include "platform/log/log.hpp"
#include "platform/store/preference_store.hpp"

namespace TarskModules {

engine::Ref<ModuleController> ModuleController::s_Instance;
engine::Ref<engine::Behaviour> ModuleController::s_CheatCode;
engine::Ref<engine::Behaviour> ModuleController::s_GoogleSheetToCsv;
ModuleController::Finder ModuleController::s_CheatCodeFinder = nullptr;
ModuleController::Finder ModuleController::s_SheetFinder = nullptr;

void ModuleController::SetFinders(Finder cheatCodeFinder, Finder sheetFinder) {
  s_CheatCodeFinder = cheatCodeFinder;
  s_SheetFinder = sheetFinder;
}

// The finders stay set, so a root that wakes later can still use them.
void ModuleController::ResetStatics() {
  s_Instance.Reset();
  s_CheatCode.Reset();
  s_GoogleSheetToCsv.Reset();
}

void ModuleController::Awake() {
  engine::Scene& scene = *gameObject()->scene();
  // A second root destroys its own object and returns before it can touch the statics or the
  // settings.
  if (s_Instance && s_Instance.Get() != this) {
    scene.Destroy(gameObject());
    return;
  }
  s_Instance = this;
  scene.DontDestroyOnLoad(gameObject());
  if (s_CheatCodeFinder) s_CheatCode = s_CheatCodeFinder(*gameObject());
  if (s_SheetFinder) s_GoogleSheetToCsv = s_SheetFinder(*gameObject());

  engine::Application::set_targetFrameRate(60);
  const auto& store = engine::PreferenceStore::Current();
  // Only a stored 1 forces full logging; a stored 0 acts like a missing key and leaves the choice
  // to the development flag.
  if (store.HasKey(LOG_ENABLED_KEY) && store.GetInt(LOG_ENABLED_KEY) == 1) {
    engine::Log::SetFilter(engine::LogType::Log);
  } else {
    engine::Log::SetFilter(engine::Application::isDevelopment() ? engine::LogType::Log
                                                                : engine::LogType::Warning);
  }
}

}  // namespace TarskModules
