#pragma once

#include <functional>

#include "collection/ship_collectible_card.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "ui/i_popup_upgrade_hybrid_collection.hpp"
#include "ui/popup/base_popup.hpp"

namespace Tarsk {

// The hybrid collection's small popup after an attack or health upgrade: the current ship's
// card slides in and the upgraded stat counts up on it; the claim button closes it.
class PopupUpgradeHybridCollection : public BasePopup, public IPopupUpgradeHybridCollection {
  ENGINE_COMPONENT(PopupUpgradeHybridCollection)

 public:
  engine::Ref<ShipCollectibleCard> cardChooseNormal;
  engine::Ref<engine::Button> buttonClaimNormal;
  engine::Ref<engine::RectTransform> positionOldCard;
  engine::Ref<engine::RectTransform> positionCardCenter;
  engine::Ref<engine::RectTransform> positionCardCenter1;
  engine::Ref<engine::RectTransform> positionCardCenter2;
  engine::Ref<ShipCollectibleCard> cardChooseSelected;
  engine::Ref<ShipCollectibleCard> cardChooseNotSelected;

  void Awake() override;
  void ShowEffectBuyCard(std::function<void()> onCardShow, bool isHaveCardWatchAds);
  void ShowGroupChooseCard();
  bool IsShowEffectUpgrade() const;
  void HideAllGroup();
  void KillAllCardTweenMove();
  // What the UI controller asks after an upgrade: the card and the stat rising on it.
  void ShowUpgrade(UpgradeType upgradeType, int oldValue, int newValue) override;

  void OnCloned(const engine::CloneMap& map) override {
    BasePopup::OnCloned(map);
    cardChooseNormal = map.Remap(cardChooseNormal);
    buttonClaimNormal = map.Remap(buttonClaimNormal);
    positionOldCard = map.Remap(positionOldCard);
    positionCardCenter = map.Remap(positionCardCenter);
    positionCardCenter1 = map.Remap(positionCardCenter1);
    positionCardCenter2 = map.Remap(positionCardCenter2);
    cardChooseSelected = map.Remap(cardChooseSelected);
    cardChooseNotSelected = map.Remap(cardChooseNotSelected);
  }
};

}  // namespace Tarsk
