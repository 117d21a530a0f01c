#pragma once

#include <cstdint>
#include <typeindex>
#include <unordered_map>

#include "platform/core/ref.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {

// The logic controllers, one per type. The key is the type the caller names, not the
// object's run-time type; the last registration wins.
class Controllers {
 public:
  template <class T>
  static void Add(T* controller) {
    if (!controller) engine::Log::Error("add null controller");
    Entry e;
    e.ptr = controller;
    if (controller) e.alive = engine::Ref<engine::Object>(static_cast<engine::Object*>(controller));
    Dict()[std::type_index(typeid(T))] = e;
  }

  // Null when nothing was added for T, a null was added, or the controller was destroyed.
  template <class T>
  static T* Get() {
    // Each type keeps the place of its entry (it stays put until Clear): no name hashing.
    Cached& cached = CacheOf<T>();
    if (!cached.entry || cached.generation != s_Generation) {
      auto& d = Dict();
      auto it = d.find(std::type_index(typeid(T)));
      if (it == d.end()) return nullptr;
      cached = {&it->second, s_Generation};
    }
    const Entry& e = *cached.entry;
    if (!e.alive) return nullptr;
    return static_cast<T*>(e.ptr);
  }

  static std::size_t Count() { return Dict().size(); }
  // Forgets every entry; for tests that build several games in one process.
  static void Clear() {
    ++s_Generation;
    Dict().clear();
  }

 private:
  struct Entry {
    void* ptr = nullptr;
    engine::Ref<engine::Object> alive;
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
  static inline std::uint64_t s_Generation = 1;
  static std::unordered_map<std::type_index, Entry>& Dict();
};

}  // namespace Tarsk
