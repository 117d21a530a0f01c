/*
 * Chooses which of the loaded tables is in force, reading the choice from the pooled Game at each
 * call, so a change there shows at the next call. The ship dictionary is the exception: it copies
 * the rows of the catalogue selected at its first use, and GetShipCollectParam reads through it.
 * Game's shipCollectionVersion must therefore be settled before the first lookup by id; a later
 * change reaches shipCollectiblesEntity() but not the dictionary.
 */
#include "data/config/game_config.hpp"

#include "data/game.hpp"
#include "framework/pool.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {

const MultiShipData& GameConfig::EnemyMultiShipData() const {
  return Pool::Get<Game>()->multiShipVersion == 2 ? enemyMultiShipDataV2 : enemyMultiShipDataV1;
}

const ShipCollectiblesEntity& GameConfig::shipCollectiblesEntity() const {
  return shipCollectiblesEntity(Pool::Get<Game>()->shipCollectionVersion);
}

const ShipCollectiblesEntity& GameConfig::shipCollectiblesEntity(int version) const {
  // Versions 5 and 11 have no case, so they land on V2 just as 2 does.
  switch (version) {
    case 3:
      return shipCollectiblesEntityV3;
    case 4:
      return shipCollectiblesEntityV4;
    case 6:
      return shipCollectiblesEntityV6;
    case 7:
      return shipCollectiblesEntityV7;
    case 8:
      return shipCollectiblesEntityV8;
    case 9:
      return shipCollectiblesEntityV9;
    case 10:
      return shipCollectiblesEntityV10;
    case 12:
      return shipCollectiblesEntityV12;
    case 13:
      return shipCollectiblesEntityV13;
    case 14:
      return shipCollectiblesEntityV14;
    default:
      return shipCollectiblesEntityV2;
  }
}

const std::map<int, ShipCollectiblesEntity::Param>& GameConfig::DictionaryShipCollectible() {
  if (!m_DictionaryShipCollectible) {
    // Filled as a local and moved in at the end, so the member is either unset or complete.
    std::map<int, ShipCollectiblesEntity::Param> dictionary;
    for (const ShipCollectiblesEntity::Param& row : shipCollectiblesEntity().listParams) {
      // The loader rejects repeated ids; should one slip through, the first row keeps the id.
      if (!dictionary.emplace(row.id, row).second)
        engine::Log::Errorf("GameConfig: ship id {} repeats", row.id);
    }
    m_DictionaryShipCollectible = std::move(dictionary);
  }
  return *m_DictionaryShipCollectible;
}

ShipCollectiblesEntity::Param GameConfig::GetShipCollectParam(int shipID) {
  const auto& dictionary = DictionaryShipCollectible();
  auto it = dictionary.find(shipID);
  // A miss shows as a row with id 0 and zero stats.
  if (it == dictionary.end()) return ShipCollectiblesEntity::Param{};
  return it->second;
}

const BossPowerData& GameConfig::ActiveBossPowerData() const {
  return Pool::Get<Game>()->isHaveReviveBoss ? bossDataHaveRevive : bossDataNoRevive;
}

void GameConfig::TestShowShipCountByLevel() const {
  const MultiShipData& data = EnemyMultiShipData();
  for (int level = 1; level <= 50; ++level) {
    engine::Log::Infof("Level {}: {} ships ", level, data.ShipCountByLevel(level));
  }
}

}  // namespace Tarsk
