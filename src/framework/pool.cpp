/*
 * Holds the tables behind the templates in function-local statics, built on first use, so
 * registration during static initialisation finds them ready.
 */
#include "framework/pool.hpp"

namespace Tarsk {

std::unordered_map<std::type_index, Pool::Entry>& Pool::Dict() {
  static std::unordered_map<std::type_index, Entry> m_Dict;
  return m_Dict;
}

std::unordered_map<std::type_index, std::shared_ptr<void>>& Pool::MapDict() {
  static std::unordered_map<std::type_index, std::shared_ptr<void>> m_DictMap;
  return m_DictMap;
}

std::vector<std::shared_ptr<IComponentMap>>& Pool::ListMap() {
  static std::vector<std::shared_ptr<IComponentMap>> s_ListMap;
  return s_ListMap;
}

void Pool::Remove(int objID) {
  for (auto& map : ListMap()) map->Remove(objID);
}

void Pool::RemoveAll() {
  for (auto& map : ListMap()) map->RemoveAll();
}

void Pool::Clear() {
  // Makes the entry pointers cached by Get stale; without it they would dangle once the entries
  // go.
  ++s_Generation;
  Dict().clear();
  MapDict().clear();
  ListMap().clear();
}

}  // namespace Tarsk
