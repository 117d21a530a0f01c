#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/debug_gui.hpp"

namespace engine {
class Transform;
}

namespace TarskModules {

class RuntimeInspector;

// The run-time scene hierarchy view: every object of the scene as a tree, each with its
// active toggle; choosing one shows it in the object inspector beside it. It sits under the
// screen, inactive until "Toggle Scene Inspector".
class RuntimeHierarchy : public engine::Behaviour, public engine::IDebugGui {
  ENGINE_COMPONENT(RuntimeHierarchy)

 public:
  // The tree as lines: two spaces per level, the name, and " (inactive)" for an object
  // switched off itself.
  std::vector<std::string> Rows() const;

  // While shown it covers the screen: the game's UI input is held off.
  ~RuntimeHierarchy() override { engine::DebugGui::Remove(this); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnGUI() override;

 private:
  RuntimeInspector* Inspector() const;
  void DrawNode(engine::Transform* node, RuntimeInspector* inspector);
};

}  // namespace TarskModules
