#pragma once

#include <map>

#include "collection/ship_collectible_card.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "ui/popup/base_popup.hpp"

namespace Tarsk {

// The collection screen: every ship of the catalogue as a card in a grid (owned ships first,
// strongest first), the selected ship's name, level and stats over a background in its rarity
// colour, and the button that sails it.
class PopupShipCollection : public BasePopup {
  ENGINE_COMPONENT(PopupShipCollection)

 public:
  engine::Ref<engine::Image> imageBackground;
  engine::Ref<ShipCollectibleCard> templateShipCollectibleCard;
  // The grid: its children are laid out in rows of `columnCount` cells from the top left.
  engine::Ref<engine::RectTransform> cardCollectionGroup;
  engine::Ref<engine::RectTransform> infoGroup;
  engine::Ref<engine::RectTransform> nameAndStarGroup;
  engine::Ref<engine::Text> textShipName;
  engine::Ref<engine::Text> textShipStar;
  engine::Ref<engine::Text> textAttack;
  engine::Ref<engine::Text> textHp;
  engine::Ref<engine::Text> textSideCannon;
  engine::Ref<engine::Button> buttonSelect;
  engine::Ref<ShipCollectibleIcon> shipCollectibleIcon;
  std::map<int, engine::Ref<ShipCollectibleCard>> dictionaryShipCollectibleCard;
  engine::Ref<ShipCollectibleCard> m_SelectingShip;

  // The grid's layout (what a grid layout component holds in the scene).
  int columnCount = 5;
  engine::Vector2 cellSize{190.0f, 280.0f};
  engine::Vector2 spacing{20.0f, 24.0f};
  float canvasWidth = 1080.0f;

  PopupShipCollection() = default;
  PopupShipCollection(const PopupShipCollection& o) = default;

  void Start() override;
  void Show() override;
  void InitShipData();
  void UpdateShipData();
  void SelectShipTemp(ShipCollectibleCard* card);
  // Sails the selected ship. An unowned ship cannot be sailed (it has no level to fight at).
  void OnClickSelectShip();
  void LayoutGrid();

  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Tween m_ColorTween;
  bool m_IsInit = false;
};

}  // namespace Tarsk
