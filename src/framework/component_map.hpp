#pragma once

#include <map>
#include <memory>
#include <vector>

#include "framework/component_pool.hpp"
#include "framework/i_component_map.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {

// Objects of type T keyed by an int object id, with cached id lists and reuse of removed
// objects.
template <class T>
class ComponentMap : public IComponentMap {
 public:
  // Adding a present id is the caller's error: reported, and the map stays as it was.
  void Add(int objID, std::unique_ptr<T> component) {
    if (m_Map.count(objID)) {
      engine::Log::Errorf("ComponentMap: id {} is already present", objID);
      return;
    }
    m_Map.emplace(objID, std::move(component));
    MarkChanged();
  }

  T* AddNew(int objID) {
    if (m_Map.count(objID)) {
      engine::Log::Errorf("ComponentMap: id {} is already present", objID);
      return m_Map[objID].get();
    }
    std::unique_ptr<T> t = m_Pool.Get();
    T* raw = t.get();
    Add(objID, std::move(t));
    return raw;
  }

  // Null (and an error) for an absent id.
  T* Get(int objID) const {
    auto it = m_Map.find(objID);
    if (it == m_Map.end()) {
      engine::Log::Errorf("ComponentMap: id {} is not present", objID);
      return nullptr;
    }
    return it->second.get();
  }

  bool IsContain(int objID) const override { return m_Map.count(objID) != 0; }

  void Remove(int objID) override {
    auto it = m_Map.find(objID);
    if (it == m_Map.end()) return;
    m_Pool.Free(std::move(it->second));
    m_Map.erase(it);
    MarkChanged();
  }

  void RemoveAll() override {
    for (int id : GetListObjID()) m_Pool.Free(std::move(m_Map[id]));
    m_Map.clear();
    MarkChanged();
  }

  // A new array of the current ids after a change; the same array otherwise.
  std::shared_ptr<const std::vector<int>> GetArrayObjID() override {
    if (m_IsArrayChanged || !m_ArrayObjID) {
      auto ids = std::make_shared<std::vector<int>>();
      ids->reserve(m_Map.size());
      for (const auto& [id, _] : m_Map) ids->push_back(id);
      m_ArrayObjID = std::move(ids);
      m_IsArrayChanged = false;
    }
    return m_ArrayObjID;
  }

  // The same reusable list, refilled after a change.
  const std::vector<int>& GetListObjID() {
    if (m_IsListChanged) {
      m_ListObjID.clear();
      for (const auto& [id, _] : m_Map) m_ListObjID.push_back(id);
      m_IsListChanged = false;
    }
    return m_ListObjID;
  }

  std::size_t Count() const { return m_Map.size(); }
  const ComponentPool<T>& pool() const { return m_Pool; }

 private:
  void MarkChanged() {
    m_IsArrayChanged = true;
    m_IsListChanged = true;
  }

  std::map<int, std::unique_ptr<T>> m_Map;
  std::shared_ptr<const std::vector<int>> m_ArrayObjID;
  bool m_IsArrayChanged = true;
  std::vector<int> m_ListObjID;
  bool m_IsListChanged = true;
  ComponentPool<T> m_Pool;
};

}  // namespace Tarsk
