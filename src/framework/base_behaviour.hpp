#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/routine/routine_scheduler.hpp"

namespace Tarsk {

// Base of the game's larger components: look-ups cached per type (scene searches are
// costly), lazily created values, and routines.
class BaseBehaviour : public engine::Behaviour {
 public:
  BaseBehaviour() = default;
  // A clone starts with empty caches: its components are its own.
  BaseBehaviour(const BaseBehaviour& other) : engine::Behaviour(other) {}

  // First component of type T in the scene, searched once per type for the whole game.
  // A search that found nothing keeps answering null; a cached component that has since
  // been destroyed reads null too (never a dangling pointer).
  template <class T>
  static T* SingleFind() {
    auto& d = FindDictionary();
    auto key = std::type_index(typeid(T));
    auto it = d.find(key);
    if (it == d.end()) {
      T* found =
          engine::Engine::HasCurrent() ? engine::Engine::Current().scene().FindObjectOfType<T>() : nullptr;
      it = d.emplace(key, Cached::Of(found)).first;
    }
    return it->second.template Get<T>();
  }

  template <class T>
  T* SingleGet() {
    auto key = std::type_index(typeid(T));
    auto it = m_GetDictionary.find(key);
    if (it == m_GetDictionary.end())
      it = m_GetDictionary.emplace(key, Cached::Of(gameObject()->GetComponent<T>())).first;
    return it->second.template Get<T>();
  }

  // The flag of the first call for T decides.
  template <class T>
  T* SingleGetChild(bool includeInactive = false) {
    auto key = std::type_index(typeid(T));
    auto it = m_GetChildDictionary.find(key);
    if (it == m_GetChildDictionary.end())
      it = m_GetChildDictionary
               .emplace(key, Cached::Of(gameObject()->GetComponentInChildren<T>(includeInactive)))
               .first;
    return it->second.template Get<T>();
  }

  // The value stored under `customName` (or T's full name when that is empty), made by
  // `createFunc` the first time only.
  template <class T>
  T& SingleCreateIfNotExist(const std::function<T()>& createFunc, std::string_view customName = {}) {
    std::string key = customName.empty() ? std::string(typeid(T).name()) : std::string(customName);
    auto it = m_CreateIfNotExistDictionary.find(key);
    if (it == m_CreateIfNotExistDictionary.end())
      it = m_CreateIfNotExistDictionary.emplace(std::move(key), std::any(createFunc())).first;
    return std::any_cast<T&>(it->second);
  }
  template <class T>
  T& SingleCreateIfNotExist(std::string_view customName, const std::function<T()>& createFunc) {
    return SingleCreateIfNotExist<T>(createFunc, customName);
  }

  // Removes only the entry kept under T's full name.
  template <class T>
  void SingleClear() {
    m_CreateIfNotExistDictionary.erase(std::string(typeid(T).name()));
  }

  engine::RoutineId StartRoutine(engine::Routine routine) {
    return engine::StartRoutine(this, std::move(routine));
  }
  void StopRoutine(engine::RoutineId id) { engine::StopRoutine(id); }
  void StopAllRoutines() { engine::StopAllRoutines(this); }

  // The scene-wide search cache outlives scenes; tests that build several games reset it.
  static void ClearFindCache() { FindDictionary().clear(); }

 private:
  struct Cached {
    void* ptr = nullptr;
    engine::Ref<engine::Object> alive;
    template <class T>
    static Cached Of(T* t) {
      Cached c;
      c.ptr = t;
      if (t) c.alive = engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(t));
      return c;
    }
    template <class T>
    T* Get() const {
      return alive ? static_cast<T*>(ptr) : nullptr;
    }
  };
  static std::unordered_map<std::type_index, Cached>& FindDictionary();

  std::unordered_map<std::type_index, Cached> m_GetDictionary;
  std::unordered_map<std::type_index, Cached> m_GetChildDictionary;
  std::unordered_map<std::string, std::any> m_CreateIfNotExistDictionary;
};

}  // namespace Tarsk
