#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/config/ship_rarity.hpp"

namespace Tarsk {

// A ship catalogue. The draw tables rely on its order: ids 1..N in list order, rarities ascending from
// Common with none skipped, and each rarity's weights taken from its first ship.
struct ShipCollectiblesEntity {
  // One ship of the catalogue.
  struct Param {
    int id = 0;
    ShipRarity rarity = ShipRarity::Common;
    std::string name;
    std::string codeName;
    float baseAtk = 0.0f;
    float baseHp = 0.0f;
    float increaseAtk = 0.0f;  // per level, used when percentPerLevel is not positive
    float increaseHp = 0.0f;
    float percentPerLevel = 0.0f;  // compound growth per level when positive
    int maxSideGun = 0;
    float adsRarityWeight = 0.0f;
    float rarityWeight = 0.0f;
    float rarityTypeWeight = 0.0f;
    int cardCountUnlock = 0;
    int adsCardCountUnlock = 0;
    int giftCard = 0;

    std::int64_t GetAtkValueAtLevel(int level) const;
    std::int64_t GetHpValueAtLevel(int level) const;

    template <class V>
    void Visit(V& v) {
      v.Field("id", id);
      v.Field("rarity", rarity);
      v.Field("name", name);
      v.Field("codeName", codeName);
      v.Field("baseAtk", baseAtk);
      v.Field("baseHp", baseHp);
      v.Field("increaseAtk", increaseAtk);
      v.Field("increaseHp", increaseHp);
      v.Field("percentPerLevel", percentPerLevel);
      v.Field("maxSideGun", maxSideGun);
      v.Field("adsRarityWeight", adsRarityWeight);
      v.Field("rarityWeight", rarityWeight);
      v.Field("rarityTypeWeight", rarityTypeWeight);
      v.Field("cardCountUnlock", cardCountUnlock);
      v.Field("adsCardCountUnlock", adsCardCountUnlock);
      v.Field("giftCard", giftCard);
    }
    friend bool operator==(const Param&, const Param&) = default;
  };

  std::string sheetLink;  // the design spreadsheet the list was imported from; not used in play
  std::vector<Param> listParams;

  template <class V>
  void Visit(V& v) {
    v.Field("sheetLink", sheetLink);
    v.Field("listParams", listParams);
  }
  friend bool operator==(const ShipCollectiblesEntity&, const ShipCollectiblesEntity&) = default;
};

}  // namespace Tarsk
