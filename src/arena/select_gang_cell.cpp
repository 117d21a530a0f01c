/*
 * Fills an opponent's cell from its data. SetCell writes the name, flag and level, then hands over
 * to SetReward and SetWon, which can also be called alone to refresh just their part.
 */
#include "arena/select_gang_cell.hpp"

#include <string>

#include "framework/utils/number_formatter.hpp"
#include "platform/core/game_object.hpp"

namespace Tarsk {

void SelectGangCell::SetCell(const ArenaShipData& data, const ArenaConfig& config) {
  if (engine::Text* t = m_TxtName.Get()) t->text = data.name;
  if (engine::Image* flag = m_Flag.Get()) flag->sprite = config.GetFlag(data.countryCode);
  if (engine::Text* t = m_TxtLevel.Get()) t->text = std::to_string(data.level);
  SetReward(data);
  SetWon(data);
}

void SelectGangCell::SetReward(const ArenaShipData& data) {
  if (RewardUI* coin = m_Coin.Get()) coin->SetReward(true, "+" + NumberFormatter::FormatMoney(data.gold));
  // Only gold is shown as a reward; both card badges are switched off.
  if (RewardUI* card = m_Card1.Get()) card->SetReward(false, 0);
  if (RewardUI* card = m_Card2.Get()) card->SetReward(false, 0);
}

// The button and the mark take opposite states, so a beaten opponent cannot be fought again from
// here.
void SelectGangCell::SetWon(const ArenaShipData& data) {
  if (engine::Button* b = btnBattle.Get()) b->gameObject()->SetActive(!data.win);
  if (engine::GameObject* won = m_Won.Get()) won->SetActive(data.win);
}

}  // namespace Tarsk
