#pragma once

#include <optional>
#include <vector>

#include "collection/ship_collectible_card.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "ui/popup/base_popup.hpp"

namespace Tarsk {

// The hybrid collection's reward as a pick among face-down cards: the drawn ships are dealt,
// shown for a moment, turned over with one plain back, gathered and shuffled; the first pick
// is free, each further one follows a rewarded advertisement. When the player is done the
// strongest revealed ship is offered if it beats the current one.
class PopupChooseHiddenCard : public BasePopup {
  ENGINE_COMPONENT(PopupChooseHiddenCard)

 public:
  static constexpr float kDropDistance = 3000.0f;
  static constexpr float kStackStep = 20.0f;

  std::vector<engine::Ref<ShipCollectibleCard>> listShipCollectibleCard;
  engine::Ref<ShipCollectibleCard> shipCollectibleCardOld;
  engine::Ref<engine::Text> textChooseShip;
  engine::Ref<engine::Button> buttonOpen1More;
  engine::Ref<engine::Button> buttonNoThanks;
  engine::Ref<engine::Button> buttonClaim;
  engine::Ref<engine::GameObject> groupSelectNewShip;
  engine::Ref<engine::Button> buttonUseOld;
  engine::Ref<engine::Button> buttonUseNew;
  engine::Ref<engine::RectTransform> positionOldCard;
  engine::Ref<engine::RectTransform> positionCardCenter1;
  engine::Ref<engine::RectTransform> positionCardCenter2;
  int numberCardOpen = 0;
  engine::Ref<ShipCollectibleCard> cardChooseSelected;

  PopupChooseHiddenCard() = default;
  PopupChooseHiddenCard(const PopupChooseHiddenCard& o) = default;

  void Awake() override;
  void Show() override;
  // Deals one card per ship id. A 0 (no advertisement ship could be drawn) is not a ship: its
  // card stays off the table.
  void ShowEffectChooseCard(const std::vector<int>& listCardChoose);
  void OnSelectCard(ShipCollectibleCard* card);
  void HideGroupChooseShip();
  void CheckShowChooseBetterShip();
  void OnClickClaim() { CheckShowChooseBetterShip(); }
  // The cards dealt in this round.
  int DealtCount() const { return static_cast<int>(m_Dealt.size()); }
  bool IsCardWatchAds() const { return m_IsCardWatchAds; }

  void OnCloned(const engine::CloneMap& map) override;

 private:
  void OnCardOpened(int i);
  void OnOneMoreRewarded();
  void SetCardsPickable(bool pickable);
  void ShowChoiceButtons();

  std::vector<engine::Vector2> m_ListOriginalPosition;
  std::optional<engine::Vector2> m_CenterPosition;
  std::vector<engine::Vector2> m_Shuffled1;
  std::vector<engine::Vector2> m_Shuffled2;
  std::vector<engine::Ref<ShipCollectibleCard>> m_Dealt;
  bool m_IsCardWatchAds = false;
};

}  // namespace Tarsk
