#pragma once

#include <utility>
#include <vector>

#include "data/arena_data.hpp"
#include "platform/ui/button.hpp"

namespace Tarsk {

// What the screen asks of the arena's views: the entry on the start screen, the popup with
// the opponents and the gift, and the home panel of a fight. The views implement it; the
// screen runs the arena's data without them and then simply shows nothing.
class IArenaGroup {
 public:
  // The controls the UI controller binds; any may be null.
  struct Buttons {
    engine::Button* arena = nullptr;      // opens the popup
    engine::Button* arenaBack = nullptr;  // leaves a fight
    engine::Button* popupClose = nullptr;
    engine::Button* refresh = nullptr;
    engine::Button* gift = nullptr;
    // Each opponent cell's battle button with the cell's slot id.
    std::vector<std::pair<int, engine::Button*>> battles;
  };

  virtual ~IArenaGroup() = default;

  virtual Buttons GetButtons() = 0;
  // Stores the name the player types on the home panel.
  virtual void BindNameInput() = 0;
  virtual void SetActiveGroup(bool active) = 0;
  // Refreshes the popup from the arena state; shows it only when `activePopup`.
  virtual void ShowPopup(bool activePopup) = 0;
  virtual void HidePopup() = 0;
  virtual void ShowHome(const ArenaShipData& opponent) = 0;
  virtual void HideHome() = 0;
  // The back button in a fight, the entry button outside one.
  virtual void SetInArena(bool inArena) = 0;
  // The gift opens on the popup.
  virtual void PlayGiftOpen() = 0;
};

}  // namespace Tarsk
