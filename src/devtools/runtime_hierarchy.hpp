#pragma once

#include <string>
#include <vector>

#include "devtools/full_screen_tool.hpp"

namespace engine {
class Transform;
}

namespace TarskModules {

class RuntimeInspector;

// The run-time scene hierarchy view: every object of the scene as a tree, each with its
// active toggle; choosing one shows it in the object inspector beside it. It sits under the
// screen, inactive until "Toggle Scene Inspector".
class RuntimeHierarchy : public FullScreenTool {
  ENGINE_COMPONENT(RuntimeHierarchy)

 public:
  // The tree as lines: two spaces per level, the name, and " (inactive)" for an object
  // switched off itself.
  std::vector<std::string> Rows() const;

  // While shown it covers the screen: the game's UI input is held off.
  void OnGUI() override;

 private:
  RuntimeInspector* Inspector() const;
  void DrawNode(engine::Transform* node, RuntimeInspector* inspector);
};

}  // namespace TarskModules
