#pragma once

#include "platform/core/scene.hpp"
#include "ui/ui_group.hpp"

namespace skarrow::scene {

// The ship collection's screens: the card template (rarity artwork, ship picture, name, level
// badge, progress bar and, on the larger cards, attack, hit points and side cannons), the
// choose-one ship offer, the choose-one upgrade offer, the hidden cards, the collection grid,
// the hybrid upgrade popup and the simple ship-progress panel.
class CollectionScreen {
 public:
  // The ship-progress panel, under the screen's root and below the dialogs.
  static void BuildShipProgress(engine::Scene& scene, Tarsk::UIGroup& ui);
  // The collection's dialogs, under the popup group.
  static void BuildPopups(engine::Scene& scene, engine::Transform* group);
};

}  // namespace skarrow::scene
