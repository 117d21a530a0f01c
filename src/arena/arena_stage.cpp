/*
 * Switches the parts of one stage to match the number of wins, taken from the player's data or,
 * without such data, as 0.
 */
#include "arena/arena_stage.hpp"

#include <string>

#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "platform/core/game_object.hpp"

namespace Tarsk {

void ArenaStage::SetStage(int id) {
  const PlayerSecret* player = BaseController::PlayerData();
  SetStage(id, player && player->arenaData ? player->arenaData->winCount : 0);
}

void ArenaStage::SetStage(int id, int wins) {
  // Ids start at 0 but wins at 1. With 3 wins, id 2 is both active and current, while id 3 is
  // deactive and hides its number.
  const int number = id + 1;
  if (engine::Text* t = m_TxtNum.Get()) {
    t->text = std::to_string(number);
    t->gameObject()->SetActive(wins >= number);
  }
  if (engine::GameObject* g = m_Active.Get()) g->SetActive(wins >= number);
  if (engine::GameObject* g = m_Current.Get()) g->SetActive(wins == number);
  if (engine::GameObject* g = m_Deactive.Get()) g->SetActive(wins < number);
}

}  // namespace Tarsk
