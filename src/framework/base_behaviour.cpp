/*
 * Holds the one scene-search cache that SingleFind and ClearFindCache share, created on first use.
 */
#include "framework/base_behaviour.hpp"

namespace Tarsk {

std::unordered_map<std::type_index, BaseBehaviour::Cached>& BaseBehaviour::FindDictionary() {
  static std::unordered_map<std::type_index, Cached> s_FindDictionary;
  return s_FindDictionary;
}

}  // namespace Tarsk
