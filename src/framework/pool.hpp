#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/component_map.hpp"
#include "platform/core/object.hpp"
#include "platform/core/ref.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {

// The scene groups and the shared data objects, one per type, plus id-keyed maps.
// Scene components are held weakly (they belong to the scene); data records are owned here.
class Pool {
 public:
  // A scene component (a group).
  template <class T, std::enable_if_t<std::is_base_of_v<engine::Object, T>, int> = 0>
  static void Set(T* t) {
    if (!t) {
      engine::Log::Error("Cannot set null object to Pool");
      return;
    }
    Entry e;
    e.ptr = t;
    e.component = engine::Ref<engine::Object>(static_cast<engine::Object*>(t));
    e.isComponent = true;
    Dict()[std::type_index(typeid(T))] = std::move(e);
  }

  // A shared data record.
  template <class T>
  static void Set(std::shared_ptr<T> t) {
    if (!t) {
      engine::Log::Error("Cannot set null object to Pool");
      return;
    }
    Entry e;
    e.ptr = t.get();
    e.owned = std::move(t);
    Dict()[std::type_index(typeid(T))] = std::move(e);
  }

  // The entry for T. A data record that was never set is created with its defaults on
  // first read; a scene component cannot be, so it reads null until registered.
  template <class T>
  static T* Get() {
    // Hashing a type's name is dear for a read made many times a frame: each type keeps the
    // place of its entry, which stays put until Clear.
    Cached& cached = CacheOf<T>();
    if (cached.entry && cached.generation == s_Generation) return Read<T>(*cached.entry);
    auto& d = Dict();
    auto it = d.find(std::type_index(typeid(T)));
    if (it == d.end()) {
      if constexpr (!std::is_base_of_v<engine::Object, T> && std::is_default_constructible_v<T>) {
        auto t = std::make_shared<T>();
        T* raw = t.get();
        Set<T>(std::move(t));
        return raw;
      } else {
        return nullptr;
      }
    }
    cached = {&it->second, s_Generation};
    return Read<T>(it->second);
  }

  // Shared ownership of a data record (for holders that outlive a Pool reset).
  template <class T>
  static std::shared_ptr<T> GetShared() {
    Get<T>();
    auto it = Dict().find(std::type_index(typeid(T)));
    return std::static_pointer_cast<T>(it->second.owned);
  }

  template <class T>
  static ComponentMap<T>& GetMap() {
    auto& maps = MapDict();
    auto it = maps.find(std::type_index(typeid(T)));
    if (it != maps.end()) return *std::static_pointer_cast<ComponentMap<T>>(it->second);
    auto map = std::make_shared<ComponentMap<T>>();
    ListMap().push_back(map);
    maps.emplace(std::type_index(typeid(T)), map);
    return *map;
  }

  // A fresh map that Remove/RemoveAll reach, not registered by type.
  template <class T>
  static std::shared_ptr<ComponentMap<T>> NewMap() {
    auto map = std::make_shared<ComponentMap<T>>();
    ListMap().push_back(map);
    return map;
  }

  static void Remove(int objID);
  static void RemoveAll();

  // Forgets every entry and map; for tests that build several games in one process.
  static void Clear();

 private:
  struct Entry {
    void* ptr = nullptr;
    std::shared_ptr<void> owned;
    engine::Ref<engine::Object> component;
    bool isComponent = false;
  };
  struct Cached {
    Entry* entry = nullptr;
    std::uint64_t generation = 0;
  };
  template <class T>
  static Cached& CacheOf() {
    static Cached cached;
    return cached;
  }
  template <class T>
  static T* Read(const Entry& e) {
    if (e.isComponent && !e.component) return nullptr;
    return static_cast<T*>(e.ptr);
  }
  // Bumped by Clear, which is the only thing that removes entries (Set writes over them).
  static inline std::uint64_t s_Generation = 1;
  static std::unordered_map<std::type_index, Entry>& Dict();
  static std::unordered_map<std::type_index, std::shared_ptr<void>>& MapDict();
  static std::vector<std::shared_ptr<IComponentMap>>& ListMap();
};

}  // namespace Tarsk
