/*
 * Shows or hides a reward's picture and writes its amount, even when hiding it.
 */
#include "arena/reward_ui.hpp"

#include "platform/core/game_object.hpp"

namespace Tarsk {

void RewardUI::SetReward(bool active, const std::string& amount) {
  if (engine::GameObject* go = reward.Get()) go->SetActive(active);
  if (engine::Text* t = txtAmount.Get()) t->text = amount;
}

}  // namespace Tarsk
