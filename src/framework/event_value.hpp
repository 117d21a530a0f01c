#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <variant>

#include "platform/core/object.hpp"
#include "platform/core/ref.hpp"

namespace Tarsk {

// A small value record carried inline in an event parameter (an HP-bar update, say).
// Trivially copyable records up to kCapacity bytes; no heap, and the receiver reads it back
// only as the type it was made from.
class BoxedRecord {
 public:
  static constexpr std::size_t kCapacity = 48;

  template <class T>
  static BoxedRecord Of(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "records in events must be trivially copyable");
    static_assert(sizeof(T) <= kCapacity, "record too large for an event parameter");
    static_assert(alignof(T) <= alignof(std::max_align_t));
    BoxedRecord b;
    b.m_Tag = &TypeTag<T>::tag;
    std::memcpy(b.m_Data, &value, sizeof(T));
    return b;
  }

  template <class T>
  bool Is() const {
    return m_Tag == &TypeTag<T>::tag;
  }
  // Null when the record is of another type.
  template <class T>
  const T* As() const {
    if (!Is<T>()) return nullptr;
    return std::launder(reinterpret_cast<const T*>(m_Data));
  }

 private:
  template <class T>
  struct TypeTag {
    static constexpr char tag = 0;
  };
  const void* m_Tag = nullptr;
  alignas(std::max_align_t) unsigned char m_Data[kCapacity] = {};
};

// One event parameter: empty (null), a number, a flag, an object or a small record.
using EventValue = std::variant<std::monostate, bool, int, float, engine::Ref<engine::Object>, BoxedRecord>;

}  // namespace Tarsk
