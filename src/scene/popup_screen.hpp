#pragma once

#include "platform/core/scene.hpp"
#include "ui/popup/group_popup.hpp"
#include "ui/ui_group.hpp"

namespace skarrow::scene {

// The start screen's settings button and the dialogs above the battle screen: settings,
// the rating prompt and the gift code, each hidden behind its own darkening backdrop until
// shown. Built under the screen's root after everything else, so they draw on top.
class PopupScreen {
 public:
  static Tarsk::GroupPopup* Build(engine::Scene& scene, Tarsk::UIGroup& ui);
};

}  // namespace skarrow::scene
