#pragma once

#include <functional>
#include <string>

#include "data/upgrade_item.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace Tarsk {

// One stat line of a ship card or of the ship-progress panel: the value, the increase beside
// it, its background and a highlight.
class ShipProgressStat : public engine::Behaviour {
  ENGINE_COMPONENT(ShipProgressStat)

 public:
  engine::Ref<engine::Text> textStat;
  engine::Ref<engine::Text> textUpgrade;
  engine::Ref<engine::Image> imgBG;
  engine::Ref<engine::Image> imgBGEffect;

  void SetInfo(const std::string& strStat, const std::string& strUpgrade);
  // With `isNewUpgrade`, the line before the last level with its increase; else the value alone.
  void SetInfo(const UpgradeItem& upgradeItem, bool isNewUpgrade);
  // Only with `isNewUpgrade`: the line pops and lands on the item's value, then `callback`.
  void ShowAddUpgrade(const UpgradeItem& upgradeItem, bool isNewUpgrade, std::function<void()> callback);

  void OnCloned(const engine::CloneMap& map) override {
    textStat = map.Remap(textStat);
    textUpgrade = map.Remap(textUpgrade);
    imgBG = map.Remap(imgBG);
    imgBGEffect = map.Remap(imgBGEffect);
  }
};

}  // namespace Tarsk
