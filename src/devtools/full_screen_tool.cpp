/*
 * Pairs the debug GUI registration with a hold on the game's input, both made with this object, so
 * OnDisable undoes what OnEnable did.
 */
#include "devtools/full_screen_tool.hpp"

#include "devtools/cheat_code.hpp"

namespace TarskModules {

void FullScreenTool::OnEnable() {
  engine::DebugGui::Add(this);
  CheatCode::HoldGameInput(this, true);
}

void FullScreenTool::OnDisable() {
  engine::DebugGui::Remove(this);
  CheatCode::HoldGameInput(this, false);
}

}  // namespace TarskModules
