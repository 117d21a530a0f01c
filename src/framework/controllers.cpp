/*
 * Holds the registry's one map, created empty on first use.
 */
#include "framework/controllers.hpp"

namespace Tarsk {

std::unordered_map<std::type_index, Controllers::Entry>& Controllers::Dict() {
  static std::unordered_map<std::type_index, Entry> m_Dict;
  return m_Dict;
}

}  // namespace Tarsk
