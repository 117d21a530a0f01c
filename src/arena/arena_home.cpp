/*
 * Fills the fight panel from the opponent's ship data and the player's arena name, and carries
 * edits of that name back to the player's data. Names are shown in capitals, but an edit is passed
 * on as typed. Showing the panel does not connect the input field; OnEndEditInput does that.
 */
#include "arena/arena_home.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "data/config/game_config.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "platform/core/game_object.hpp"

namespace Tarsk {

namespace {
// Names are typed or drawn from the ASCII name list; other bytes pass through unchanged.
std::string Upper(std::string s) {
  // toupper is undefined for most negative values, so each byte goes in as unsigned char.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}
}  // namespace

void ArenaHome::ShowHome(const ArenaShipData& opponent) {
  gameObject()->SetActive(true);
  SetEnemyInfo(opponent);
  SetPlayerName();
}

void ArenaHome::HideHome() { gameObject()->SetActive(false); }

void ArenaHome::SetEnemyInfo(const ArenaShipData& opponent) {
  if (engine::Text* t = txtName.Get()) t->text = Upper(opponent.name);
  if (engine::Text* t = txtLevel.Get()) t->text = std::to_string(opponent.level);
  const GameConfig* config = BaseController::Config();
  // Without a configuration the name is empty and replaces the flag of an earlier opponent.
  const std::string flag = config ? config->arenaConfig.GetFlag(opponent.countryCode) : std::string();
  for (engine::Image* icon : {countryIcon1.Get(), countryIcon2.Get()})
    if (icon) icon->sprite = flag;
}

void ArenaHome::SetPlayerName() {
  const PlayerSecret* player = BaseController::PlayerData();
  engine::InputField* input = inputName.Get();
  // Set without notifying, so filling the field is not taken for an edit.
  if (input && player && player->arenaData) input->SetTextWithoutNotify(Upper(player->arenaData->playerName));
}

void ArenaHome::OnEndEditInput() {
  engine::InputField* input = inputName.Get();
  if (!input) return;
  input->characterLimit = kNameLimit;
  // The player is looked up when editing ends, so the listener holds no pointer that could go
  // stale.
  input->onEndEdit.AddListener([](const std::string& typed) {
    PlayerSecret* player = BaseController::PlayerData();
    if (player && player->arenaData) player->arenaData->SetPlayerName(typed);
  });
}

}  // namespace Tarsk
