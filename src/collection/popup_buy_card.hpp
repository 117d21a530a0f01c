#pragma once

#include "collection/card_choose.hpp"
#include "platform/ui/button.hpp"
#include "ui/i_popup_buy_card.hpp"
#include "ui/popup/base_popup.hpp"

namespace Tarsk {

// The choose-one upgrade offer of the battle screen's random-upgrade button: an attack or
// health card for free beside a usually larger one for a rewarded advertisement. It only
// reports the choice; the UI controller applies it.
class PopupBuyCard : public BasePopup, public IPopupBuyCard {
  ENGINE_COMPONENT(PopupBuyCard)

 public:
  engine::Ref<engine::GameObject> groupUI;
  engine::Ref<CardChoose> cardChooseNormal;
  engine::Ref<CardChoose> cardChooseWatchAds;
  engine::Ref<engine::Button> buttonClaimNormal;
  engine::Ref<engine::Button> buttonClaimWatchAds;

  void Awake() override;
  void ShowBuyCard() override;
  void ShowGroupUI();
  // Picks the two offers: the free card 1 level of a random type; the advertisement card 1
  // level of the other type (60 %), or 2 (30 %) or 3 (10 %) levels of a random type.
  void SetCardDataRandom();
  UpgradeCardOffer NormalOffer() const override;
  UpgradeCardOffer WatchAdsOffer() const override;

  void OnCloned(const engine::CloneMap& map) override {
    BasePopup::OnCloned(map);
    groupUI = map.Remap(groupUI);
    cardChooseNormal = map.Remap(cardChooseNormal);
    cardChooseWatchAds = map.Remap(cardChooseWatchAds);
    buttonClaimNormal = map.Remap(buttonClaimNormal);
    buttonClaimWatchAds = map.Remap(buttonClaimWatchAds);
  }
};

}  // namespace Tarsk
