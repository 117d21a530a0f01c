#include "platform/core/debug_gui.hpp"

#include <algorithm>

namespace engine {

std::vector<IDebugGui*>& DebugGui::Drawers() {
  static std::vector<IDebugGui*> drawers;
  return drawers;
}

void DebugGui::Add(IDebugGui* drawer) {
  if (drawer && !Has(drawer)) Drawers().push_back(drawer);
}

void DebugGui::Remove(IDebugGui* drawer) {
  auto& d = Drawers();
  d.erase(std::remove(d.begin(), d.end(), drawer), d.end());
}

bool DebugGui::Has(const IDebugGui* drawer) {
  const auto& d = Drawers();
  return std::find(d.begin(), d.end(), drawer) != d.end();
}

void DebugGui::Draw() {
  // By index: a drawer may hide itself (or show another) while it draws; the worst case is
  // one drawer skipped for a frame, and nothing is copied each frame.
  auto& d = Drawers();
  for (std::size_t i = 0; i < d.size(); ++i) d[i]->OnGUI();
}

}  // namespace engine
