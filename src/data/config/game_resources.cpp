/*
 * Resolves ship ids to template names and rarities to card artwork. A template is found in two
 * steps, id to index through the fixed table and index to name through the list, so ids may share
 * a model: 3, 6 and 9 all lead to index 3.
 */
#include "data/config/game_resources.hpp"

#include <iterator>

#include "platform/log/log.hpp"

namespace Tarsk {

const std::map<int, int>& GameResources::DictionaryShipTemplateById() {
  if (!m_DictionaryShipTemplateById) {
    m_DictionaryShipTemplateById.emplace(std::begin(kShipTemplateTable), std::end(kShipTemplateTable));
  }
  return *m_DictionaryShipTemplateById;
}

std::optional<std::string> GameResources::GetShipTemplateName(int shipId) {
  const auto& table = DictionaryShipTemplateById();
  auto it = table.find(shipId);
  if (it == table.end()) return std::nullopt;
  // The table is compiled in while the list is filled separately, so its length has to be checked
  // here.
  if (it->second < 0 || it->second >= static_cast<int>(listShipTemplate.size())) {
    engine::Log::Errorf("GameResources: no ship template at index {} for ship {}", it->second, shipId);
    return std::nullopt;
  }
  return listShipTemplate[static_cast<std::size_t>(it->second)];
}

const ShipInfoSprite& GameResources::GetSpriteByRarity(ShipRarity rareType) const {
  static const ShipInfoSprite kBlank;
  if (listShipCardInfoByRarity.empty()) {
    engine::Log::Error("GameResources: listShipCardInfoByRarity is empty");
    return kBlank;
  }
  // The count is signed because an unsigned one would spoil the remainder of negative values. With
  // 5 entries, 6 gives 1 and -1 gives 4.
  const long long count = static_cast<long long>(listShipCardInfoByRarity.size());
  // Wrapped into range for any value, negative ones included.
  const long long index = ((static_cast<long long>(rareType) % count) + count) % count;
  return listShipCardInfoByRarity[static_cast<std::size_t>(index)];
}

}  // namespace Tarsk
