/*
 * Passes the battle screen's arena requests on to the popup and the home panel, and gathers their
 * buttons in one struct for the caller. A request to a view whose reference is empty does nothing.
 * Opening the popup is the one step that also needs the configuration and the player's data.
 */
#include "arena/arena_group.hpp"

#include "data/config/game_config.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "platform/core/game_object.hpp"

namespace Tarsk {

IArenaGroup::Buttons ArenaGroup::GetButtons() {
  Buttons b;
  b.arena = btnArena.Get();
  b.arenaBack = btnArenaBack.Get();
  if (ArenaPopup* p = popup.Get()) {
    b.popupClose = p->btnClose.Get();
    b.refresh = p->btnRefresh.Get();
    b.gift = p->btnGift.Get();
    // Empty cells are left out, so a battle's place in this list can differ from its cell's place;
    // the id kept beside the button tells them apart.
    for (const auto& c : p->listCell)
      if (SelectGangCell* cell = c.Get()) b.battles.emplace_back(cell->id, cell->btnBattle.Get());
  }
  return b;
}

void ArenaGroup::BindNameInput() {
  if (ArenaHome* h = home.Get()) h->OnEndEditInput();
}

void ArenaGroup::SetActiveGroup(bool active) { gameObject()->SetActive(active); }

void ArenaGroup::ShowPopup(bool activePopup) {
  ArenaPopup* p = popup.Get();
  const GameConfig* config = BaseController::Config();
  PlayerSecret* player = BaseController::PlayerData();
  if (!p || !config || !player) return;
  // Has to run before arenaData is dereferenced below, where nothing checks it for null.
  player->CheckInitArena();
  p->OnShowPopup(activePopup, config->arenaConfig, *player->arenaData);
}

void ArenaGroup::HidePopup() {
  if (ArenaPopup* p = popup.Get()) p->HidePopup();
}

void ArenaGroup::ShowHome(const ArenaShipData& opponent) {
  if (ArenaHome* h = home.Get()) h->ShowHome(opponent);
}

void ArenaGroup::HideHome() {
  if (ArenaHome* h = home.Get()) h->HideHome();
}

void ArenaGroup::SetInArena(bool inArena) {
  if (engine::Button* b = btnArenaBack.Get()) b->gameObject()->SetActive(inArena);
  if (engine::Button* b = btnArena.Get()) b->gameObject()->SetActive(!inArena);
}

void ArenaGroup::PlayGiftOpen() {
  if (ArenaPopup* p = popup.Get()) p->OnGiftClick();
}

}  // namespace Tarsk
