#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

// A value, or the text that says why there is none. Start-up code passes these up until
// someone prints the text and stops.
template <class T>
class ValueOrError {
 public:
  static ValueOrError Ok(T value) {
    ValueOrError r;
    r.m_Value.emplace(std::move(value));
    return r;
  }
  static ValueOrError Fail(std::string error) {
    ValueOrError r;
    r.m_Error = std::move(error);
    return r;
  }

  bool ok() const { return m_Value.has_value(); }
  explicit operator bool() const { return ok(); }

  // Asking an error for its value is a programming mistake; it throws std::bad_optional_access.
  const T& value() const& { return m_Value.value(); }
  T& value() & { return m_Value.value(); }
  T&& value() && { return std::move(m_Value).value(); }
  const T& operator*() const& { return value(); }
  const T* operator->() const { return &value(); }

  // Empty when there is a value.
  const std::string& error() const { return m_Error; }

 private:
  ValueOrError() = default;
  std::optional<T> m_Value;
  std::string m_Error;
};

}  // namespace engine
