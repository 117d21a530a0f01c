#pragma once

#include "collection/card_base.hpp"
#include "data/upgrade_type.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace Tarsk {

// The upgrade card of the choose-one upgrade offer: attack or health, and how many levels.
class CardChoose : public CardBase {
  ENGINE_COMPONENT(CardChoose)

 public:
  engine::Ref<engine::Image> iconUpgradeType;
  engine::Ref<engine::Image> iconShadowUpgradeType;
  engine::Ref<engine::Text> textUpgradeType;
  engine::Ref<engine::Text> textUpgradeValue;
  UpgradeType cardUpgradeType = UpgradeType::Attack;
  int levelAdd = 0;

  // Any type but attack is shown (and granted) as health.
  void SetCardData(UpgradeType type, int level);

  void OnCloned(const engine::CloneMap& map) override {
    CardBase::OnCloned(map);
    iconUpgradeType = map.Remap(iconUpgradeType);
    iconShadowUpgradeType = map.Remap(iconShadowUpgradeType);
    textUpgradeType = map.Remap(textUpgradeType);
    textUpgradeValue = map.Remap(textUpgradeValue);
  }
};

}  // namespace Tarsk
