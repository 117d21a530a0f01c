/*
 * Stores an upgrade's type and level count on the card and fills in its label, icons and value
 * text. Missing widgets, config or player data are skipped, so the stored fields hold the offer
 * regardless.
 */
#include "collection/card_choose.hpp"

#include <cstdio>
#include <string>

#include "data/config/game_config.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"

namespace Tarsk {

namespace {
// A float as the game prints it: no trailing zeros ("5", "2.5").
std::string FloatText(float value) {
  char buffer[32];
  // Seven significant digits hide float noise: 0.1f prints as 0.1.
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}
}  // namespace

void CardChoose::SetCardData(UpgradeType type, int level) {
  levelAdd = level;
  cardUpgradeType = type;
  const bool attack = type == UpgradeType::Attack;
  if (engine::Text* t = textUpgradeType.Get()) t->text = attack ? "ATK" : "HP";
  if (const GameConfig* config = BaseController::Config()) {
    const GameResources& art = config->gameResources;
    if (engine::Image* i = iconUpgradeType.Get()) i->sprite = attack ? art.iconAtk : art.iconHp;
    if (engine::Image* i = iconShadowUpgradeType.Get())
      i->sprite = attack ? art.iconAtkShadow : art.iconHpShadow;
  }
  const PlayerSecret* player = BaseController::PlayerData();
  if (engine::Text* t = textUpgradeValue.Get(); t && player) {
    const UpgradeItem& item = attack ? player->upgradeAttack : player->upgradeHP;
    // Shows the current value and the gain of all added levels together: 10 now, with 2.5 per
    // level and 3 levels, reads 10 followed by a green +7.5.
    t->text = std::to_string(item.IntValue()) + " <color=\"green\">+" +
              FloatText(item.valueAddPerLevel * static_cast<float>(levelAdd)) + "</color>";
  }
}

}  // namespace Tarsk
