/*
 * Writes one stat's value and increase, and animates the step from the old value to the new.
 * SetInfo with a new upgrade shows the state before it, and ShowAddUpgrade later replaces that
 * with the current value.
 */
#include "collection/ship_progress_stat.hpp"

#include "collection/card_tweens.hpp"
#include "platform/core/game_object.hpp"
#include "platform/tween/tweens.hpp"

namespace Tarsk {

void ShipProgressStat::SetInfo(const std::string& strStat, const std::string& strUpgrade) {
  if (engine::Text* t = textStat.Get()) t->text = strStat;
  if (engine::Text* t = textUpgrade.Get()) t->text = strUpgrade;
}

void ShipProgressStat::SetInfo(const UpgradeItem& upgradeItem, bool isNewUpgrade) {
  if (isNewUpgrade) {
    // The level is lowered on a clone, leaving the player's item untouched. If the previous level
    // reads 10 with an increase of 2, the line shows "10" and "+2".
    UpgradeItem before = upgradeItem.Clone();
    before.SetLevel(before.level - 1);
    SetInfo(std::to_string(before.IntValue()), "+" + std::to_string(before.IntValueIncrease()));
  } else {
    SetInfo(std::to_string(upgradeItem.IntValue()), "");
  }
}

void ShipProgressStat::ShowAddUpgrade(const UpgradeItem& upgradeItem, bool isNewUpgrade,
                                      std::function<void()> callback) {
  if (!isNewUpgrade) return;
  engine::Ref<ShipProgressStat> self(this);
  const int value = upgradeItem.IntValue();
  transform()->set_localScale(engine::Vector3(1.0f));
  engine::Sequence seq = engine::tween::Sequence();
  seq.SetTarget(this).SetLink(engine::Ref<engine::Object>(gameObject()));
  seq.Append(card_tweens::ScaleUniform(transform(), 1.5f, 0.25f));
  seq.Append(card_tweens::ScaleUniform(transform(), 1.0f, 0.05f));
  auto done = std::make_shared<std::function<void()>>(std::move(callback));
  // The callback runs even if this line is gone by then, and an empty one is skipped.
  seq.OnComplete([self, value, done] {
    if (self) self->SetInfo(std::to_string(value), "");
    if (*done) (*done)();
  });
}

}  // namespace Tarsk
