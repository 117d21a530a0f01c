#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "ui/group_init_bottom_button.hpp"

namespace Tarsk {

// The newer start screen: a big fight button, the bottom bar (shop, buy card, collection)
// from level 2 on, the middle collection button of the hybrid collection, and the white
// filler under the bottom banner.
class GroupInitLevelNew : public engine::Behaviour {
  ENGINE_COMPONENT(GroupInitLevelNew)

 public:
  static constexpr float kMaxBannerFill = 400.0f;

  engine::Ref<engine::Button> buttonFight;
  engine::Ref<GroupInitBottomButton> buttonShop;
  engine::Ref<GroupInitBottomButton> buttonBuyCard;
  engine::Ref<GroupInitBottomButton> buttonShipCollectionMenu;
  engine::Ref<engine::RectTransform> bottom;
  engine::Ref<engine::Button> buttonShipCollectionMiddle;
  engine::Ref<engine::RectTransform> bannerWhite;

  void Show();
  void StartButtonFightEffect();
  // `size`: the banner's height in canvas units.
  void SetBannerAdsSize(float size);

  void OnCloned(const engine::CloneMap& map) override {
    buttonFight = map.Remap(buttonFight);
    buttonShop = map.Remap(buttonShop);
    buttonBuyCard = map.Remap(buttonBuyCard);
    buttonShipCollectionMenu = map.Remap(buttonShipCollectionMenu);
    bottom = map.Remap(bottom);
    buttonShipCollectionMiddle = map.Remap(buttonShipCollectionMiddle);
    bannerWhite = map.Remap(bannerWhite);
  }
};

}  // namespace Tarsk
