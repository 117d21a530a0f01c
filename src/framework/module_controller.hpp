#pragma once

#include <string_view>

#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"

namespace TarskModules {

// Root of the developer tools. It fixes the frame rate and the log filter on its own,
// whether or not the game's event controller is there.
class ModuleController : public engine::Behaviour {
  ENGINE_COMPONENT(ModuleController)

 public:
  static constexpr std::string_view LOG_ENABLED_KEY = "engineLogger.logEnabled";

  static ModuleController* instance() { return s_Instance.Get(); }
  // The developer console and the design-table downloader found under this object.
  static engine::Behaviour* cheatCode() { return s_CheatCode.Get(); }
  static engine::Behaviour* googleSheetToCsv() { return s_GoogleSheetToCsv.Get(); }

  // Lets the developer console's component types be recognised without this layer
  // knowing them.
  using Finder = engine::Behaviour* (*)(engine::GameObject& root);
  static void SetFinders(Finder cheatCodeFinder, Finder sheetFinder);

  static void ResetStatics();

 protected:
  void Awake() override;

 private:
  static engine::Ref<ModuleController> s_Instance;
  static engine::Ref<engine::Behaviour> s_CheatCode;
  static engine::Ref<engine::Behaviour> s_GoogleSheetToCsv;
  static Finder s_CheatCodeFinder;
  static Finder s_SheetFinder;
};

}  // namespace TarskModules
