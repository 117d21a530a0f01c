#pragma once

#include <optional>

#include "framework/event_value.hpp"

namespace Tarsk {

// The value passed with every event: who raised it and up to five parameters.
// Copying it never allocates.
struct EventParam {
  engine::Ref<engine::Object> sender;
  EventValue p0, p1, p2, p3, p4;

  EventParam() = default;
  explicit EventParam(engine::Object* s) : sender(s) {}
  EventParam(engine::Object* s, EventValue a) : sender(s), p0(std::move(a)) {}
  EventParam(engine::Object* s, EventValue a, EventValue b) : sender(s), p0(std::move(a)), p1(std::move(b)) {}
  EventParam(engine::Object* s, EventValue a, EventValue b, EventValue c)
      : sender(s), p0(std::move(a)), p1(std::move(b)), p2(std::move(c)) {}
  EventParam(engine::Object* s, EventValue a, EventValue b, EventValue c, EventValue d)
      : sender(s), p0(std::move(a)), p1(std::move(b)), p2(std::move(c)), p3(std::move(d)) {}
  EventParam(engine::Object* s, EventValue a, EventValue b, EventValue c, EventValue d, EventValue e)
      : sender(s), p0(std::move(a)), p1(std::move(b)), p2(std::move(c)), p3(std::move(d)), p4(std::move(e)) {}

  // Reads a parameter as T; empty when it is null or of another type (the receiver
  // "unboxes by the type the event names").
  template <class T>
  static std::optional<T> Get(const EventValue& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, engine::Ref<engine::Object>>) {
      if (const T* p = std::get_if<T>(&v)) return *p;
      return std::nullopt;
    } else {
      if (const BoxedRecord* b = std::get_if<BoxedRecord>(&v))
        if (const T* r = b->As<T>()) return *r;
      return std::nullopt;
    }
  }
};

}  // namespace Tarsk
