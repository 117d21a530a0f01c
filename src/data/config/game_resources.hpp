#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/config/ship_info_sprite.hpp"
#include "data/config/ship_rarity.hpp"

namespace Tarsk {

// Names of the ship templates (built by the scene) and of the card graphics.
struct GameResources {
  std::string iconAtk;
  std::string iconHp;
  std::string iconAtkShadow;
  std::string iconHpShadow;
  std::vector<std::string> listShipTemplate;
  std::vector<ShipInfoSprite> listShipCardInfoByRarity;  // one per rarity

  // Collectible ship id -> index into listShipTemplate. The models were made before the catalogue,
  // so the pairing is a fixed table rather than a rule.
  static constexpr std::pair<int, int> kShipTemplateTable[] = {
      {1, 1},  {2, 2},   {3, 3},  {4, 4},   {5, 2},  {6, 3},   {7, 5},   {8, 17}, {9, 3},
      {10, 6}, {11, 18}, {12, 8}, {13, 13}, {14, 7}, {15, 19}, {16, 10}, {17, 14}};
  // The highest template index the table uses; listShipTemplate must be longer than this.
  static constexpr int kMaxTemplateIndex = 19;

  // Built on first use and kept.
  const std::map<int, int>& DictionaryShipTemplateById();
  // The template name for a collectible ship; none for an id outside the table or an index the list
  // does not reach.
  std::optional<std::string> GetShipTemplateName(int shipId);
  // The artwork of `rareType`, wrapping around the list. An empty list (rejected by the loader) gives
  // blank artwork.
  const ShipInfoSprite& GetSpriteByRarity(ShipRarity rareType) const;

  template <class V>
  void Visit(V& v) {
    v.Field("iconAtk", iconAtk);
    v.Field("iconHp", iconHp);
    v.Field("iconAtkShadow", iconAtkShadow);
    v.Field("iconHpShadow", iconHpShadow);
    v.Field("listShipTemplate", listShipTemplate);
    v.Field("listShipCardInfoByRarity", listShipCardInfoByRarity);
  }
  bool operator==(const GameResources& o) const {
    return iconAtk == o.iconAtk && iconHp == o.iconHp && iconAtkShadow == o.iconAtkShadow &&
           iconHpShadow == o.iconHpShadow && listShipTemplate == o.listShipTemplate &&
           listShipCardInfoByRarity == o.listShipCardInfoByRarity;
  }

 private:
  std::optional<std::map<int, int>> m_DictionaryShipTemplateById;
};

}  // namespace Tarsk
