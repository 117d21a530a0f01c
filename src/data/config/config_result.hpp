#pragma once

#include <utility>
#include <variant>

#include "data/config/config_error.hpp"

namespace Tarsk {

// A loaded configuration value, or the error that stopped the loading.
template <class T>
class ConfigResult {
 public:
  ConfigResult(T value) : m_State(std::in_place_index<0>, std::move(value)) {}
  ConfigResult(ConfigError error) : m_State(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return m_State.index() == 0; }
  explicit operator bool() const { return ok(); }
  // Asking an error for its value (or a value for its error) is a programming mistake and throws
  // std::bad_variant_access.
  const T& value() const& { return std::get<0>(m_State); }
  T& value() & { return std::get<0>(m_State); }
  T&& value() && { return std::get<0>(std::move(m_State)); }
  const ConfigError& error() const { return std::get<1>(m_State); }

 private:
  std::variant<T, ConfigError> m_State;
};

}  // namespace Tarsk
