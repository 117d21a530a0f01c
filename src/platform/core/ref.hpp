#pragma once

#include <memory>
#include <type_traits>

#include "platform/core/object.hpp"

namespace engine {

// Weak handle to a scene object or component: reads null once the target is destroyed.
// Copying shares a small control block and never allocates.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      m_Life = static_cast<const Object*>(target)->lifetime();
      m_Ptr = target;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return (m_Life && m_Life->object) ? m_Ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // The handle was bound to something once (it may be dead now).
  bool WasSet() const { return m_Life != nullptr; }
  void Reset() {
    m_Life.reset();
    m_Ptr = nullptr;
  }

  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  std::shared_ptr<Lifetime> m_Life;
  T* m_Ptr = nullptr;
};

}  // namespace engine
