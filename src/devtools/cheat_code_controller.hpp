#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/cheat_code_param.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_receivers.hpp"
#include "platform/core/ref.hpp"

namespace TarskModules {
class CheatCode;
class RuntimeHierarchy;
class RuntimeInspector;
}  // namespace TarskModules

namespace Tarsk {

// The game's own console commands: the save reset, levels, gold, side cannons, the game's
// switches, the presentation speeds, the scene inspector. It also puts up the commands of
// the controllers that sit above the console's layer and cannot reach it themselves: the
// current A/B test's variant dropdown and the design-data button.
//
// The console outlives a reload of the first scene; the controller does not. A reloaded
// scene's controller therefore first takes away every command its predecessor put up (under
// whatever label they had), so the list never holds a command whose owner is gone. The random
// map switch that "Toggle Random map" sets before it reloads is kept here and set again after
// the new scene's concluded A/B results, which would otherwise turn it straight back off.
class CheatCodeController : public BaseController,
                            public IController,
                            public IEventListener,
                            public IEventAwake,
                            public IEventStart {
  ENGINE_COMPONENT(CheatCodeController)

 public:
  // Echo of every raised event on the bus; the event controller is told each change.
  static bool debugShowEventRaise();

  void LocateController() override { Controllers::Add<CheatCodeController>(this); }
  void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
  // Puts back the switches a command changed before it reloaded the scene: the reloaded
  // scene's A/B set-up has just written its concluded results over them.
  void BehaviourAwake() override;
  // Forgets those switches (a new game in the same process).
  static void ResetStatics();
  void BehaviourStart() override;

  // The hierarchy view and the object inspector under the screen, found once.
  TarskModules::RuntimeHierarchy* hierarchy();
  TarskModules::RuntimeInspector* inspector();

 private:
  void Register(TarskModules::CheatCode& console);
  void RegisterOtherControllersCommands(TarskModules::CheatCode& console);
  void OnCheatCodeOpen();
  // Remembers a command this controller put up.
  void Own(TarskModules::CheatCodeParam& param);

  engine::Ref<TarskModules::RuntimeHierarchy> m_Hierarchy;
  engine::Ref<TarskModules::RuntimeInspector> m_Inspector;
  bool m_SearchedInspector = false;
  static bool s_DebugShowEventRaise;
};

}  // namespace Tarsk
