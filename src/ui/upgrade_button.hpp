/*
 * Holds one upgrade button's widget references, which outside code wires and the setters use for
 * display, and redirects them when the button's object is cloned.
 */
#pragma once

#include "data/economy_item.hpp"
#include "data/upgrade_item.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

namespace Tarsk {

// One button of the bottom bar: its level, its price or the advertisement that unlocks it,
// and the "+n" that rises after a purchase.
class UpgradeButton : public engine::Behaviour {
  ENGINE_COMPONENT(UpgradeButton)

 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> textLevel;
  engine::Ref<engine::Text> textPriceGold;
  engine::Ref<engine::Text> textAddValue;
  engine::Ref<engine::Text> textAds;
  engine::Ref<engine::GameObject> upgradeHint;
  engine::Ref<engine::GameObject> upgradeDisable;

  UpgradeButton() = default;
  // m_AddValue is left out on purpose of the initialiser list, so a copy begins with its own
  // default sequence instead of a handle to the source's running tween. A new widget reference has
  // to be added both here and in OnCloned.
  UpgradeButton(const UpgradeButton& o)
      : engine::Behaviour(o),
        button(o.button),
        textLevel(o.textLevel),
        textPriceGold(o.textPriceGold),
        textAddValue(o.textAddValue),
        textAds(o.textAds),
        upgradeHint(o.upgradeHint),
        upgradeDisable(o.upgradeDisable) {}

  void SetData(const EconomyItem& gold, const UpgradeItem& upgradeItem, bool isCanUpgradeByAds);
  void SetDataAddSideCannon(const UpgradeItem& upgradeItem);
  void ShowAddValue();
  void SetActive(bool isActive);
  void SetTextAds();

  // The copy constructor takes the references as they are, so a fresh clone still points at the
  // source's widgets. Remap swaps them for the clone's counterparts; a field missed here would
  // make the clone write to the original button.
  void OnCloned(const engine::CloneMap& map) override {
    button = map.Remap(button);
    textLevel = map.Remap(textLevel);
    textPriceGold = map.Remap(textPriceGold);
    textAddValue = map.Remap(textAddValue);
    textAds = map.Remap(textAds);
    upgradeHint = map.Remap(upgradeHint);
    upgradeDisable = map.Remap(upgradeDisable);
  }

 private:
  engine::Sequence m_AddValue;
};

}  // namespace Tarsk
