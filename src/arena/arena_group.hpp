#pragma once

#include "arena/arena_home.hpp"
#include "arena/arena_popup.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "ui/i_arena_group.hpp"

namespace Tarsk {

// The arena's views on the battle screen: its own object holds the entry button of the start
// screen and the back button of a fight; the popup and the fight's home panel are drawn on
// their own (the home panel stays up through a fight, when the entry is hidden). They read
// the arena configuration and the player's arena state.
class ArenaGroup : public engine::Behaviour, public IArenaGroup {
  ENGINE_COMPONENT(ArenaGroup)

 public:
  engine::Ref<ArenaPopup> popup;
  engine::Ref<ArenaHome> home;
  engine::Ref<engine::Button> btnArena;
  engine::Ref<engine::Button> btnArenaBack;

  // IArenaGroup
  Buttons GetButtons() override;
  void BindNameInput() override;
  void SetActiveGroup(bool active) override;
  void ShowPopup(bool activePopup) override;
  void HidePopup() override;
  void ShowHome(const ArenaShipData& opponent) override;
  void HideHome() override;
  void SetInArena(bool inArena) override;
  void PlayGiftOpen() override;

  void OnCloned(const engine::CloneMap& map) override {
    popup = map.Remap(popup);
    home = map.Remap(home);
    btnArena = map.Remap(btnArena);
    btnArenaBack = map.Remap(btnArenaBack);
  }
};

}  // namespace Tarsk
