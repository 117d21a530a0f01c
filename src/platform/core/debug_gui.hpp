#pragma once

#include <vector>

namespace engine {

// Something drawn with the immediate-mode debug GUI on top of the game (the developer
// console, its tools, the scene inspector).
class IDebugGui {
 public:
  virtual ~IDebugGui() = default;
  // Called once per window frame, inside the GUI frame, after the game's own UI.
  virtual void OnGUI() = 0;
};

// The drawers alive right now, in the order they were added. The window's renderer calls
// them every frame; headless runs never do, so the drawers' state and commands work
// without a window. A drawer adds itself while enabled and removes itself before it goes.
class DebugGui {
 public:
  static void Add(IDebugGui* drawer);
  static void Remove(IDebugGui* drawer);
  // Calls every drawer; a drawer may add or remove drawers while it draws.
  static void Draw();
  static bool Has(const IDebugGui* drawer);

 private:
  static std::vector<IDebugGui*>& Drawers();
};

}  // namespace engine
