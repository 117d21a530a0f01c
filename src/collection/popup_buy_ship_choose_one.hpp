#pragma once

#include <functional>

#include "collection/ship_collectible_card.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "ui/popup/base_popup.hpp"

namespace Tarsk {

// A ship offer of the collection: the normal card and, when there is one, a card for a
// rewarded advertisement. The player takes one; when the taken ship beats the current one the
// popup moves on to keep-or-switch. It raises the choices as events; the collection controller
// changes the player's ships and closes it.
class PopupBuyShipChooseOne : public BasePopup {
  ENGINE_COMPONENT(PopupBuyShipChooseOne)

 public:
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kDropDistance = 3000.0f;

  engine::Ref<engine::GameObject> groupChooseShip;
  engine::Ref<engine::GameObject> groupSelectNewShip;
  engine::Ref<ShipCollectibleCard> cardChooseNormal;
  engine::Ref<ShipCollectibleCard> cardChooseWatchAds;
  engine::Ref<ShipCollectibleCard> cardSelectOld;
  engine::Ref<engine::Button> buttonClaimNormal;
  engine::Ref<engine::Button> buttonClaimWatchAds;
  engine::Ref<engine::Button> buttonSelectOldShip;
  engine::Ref<engine::Button> buttonSelectNewShip;
  engine::Ref<engine::RectTransform> positionOldCard;
  engine::Ref<engine::RectTransform> positionCardCenter;
  engine::Ref<engine::RectTransform> positionCardCenter1;
  engine::Ref<engine::RectTransform> positionCardCenter2;
  engine::Ref<ShipCollectibleCard> cardChooseSelected;
  engine::Ref<ShipCollectibleCard> cardChooseNotSelected;

  void Awake() override;
  void ShowEffectBuyCard(std::function<void()> onCardShow, bool isHaveCardWatchAds);
  bool IsShowEffectUpgrade() const;
  void ShowGroupChooseCard();
  void ShowEffectSelectShip();
  void ShowGroupSelectShip();
  void HideAllGroup();
  void KillAllCardTweenMove();

  void OnCloned(const engine::CloneMap& map) override;

 private:
  bool m_IsHaveCardWatchAds = false;
};

}  // namespace Tarsk
