#pragma once

#include <algorithm>
#include <vector>

#include "platform/anim/not_copied.hpp"

namespace engine {

// The live components of one type (active and enabled), in the order they came alive, so
// that ray casts, the physics step and Camera::main walk only what counts, without a scene
// search. Members join in OnEnable and leave in OnDisable and in their destructor (a scene
// torn down with its engine deletes objects without callbacks).
template <class T>
class ComponentRegistry {
 public:
  // Membership flag of one component; a copy is not a member.
  using Link = NotCopied<bool>;

  static void Add(T* item, Link& link) {
    if (link.value) return;
    link.value = true;
    Items().push_back(item);
  }
  static void Remove(T* item, Link& link) {
    if (!link.value) return;
    link.value = false;
    auto& items = Items();
    auto it = std::find(items.begin(), items.end(), item);
    if (it != items.end()) items.erase(it);
  }
  static const std::vector<T*>& All() { return Items(); }

 private:
  static std::vector<T*>& Items() {
    // Never destroyed: components of a static engine may leave after static teardown.
    static auto* items = new std::vector<T*>();
    return *items;
  }
};

}  // namespace engine
