#pragma once

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace TarskModules {

// A number field's text form, as the console's inputs show it (shortest text that reads back
// the same value).
template <class T>
std::string FieldText(const T& value) {
  return fmt::format("{}", value);
}

// Reads a number typed into a console input: surrounding spaces are allowed, anything else
// that is not the whole number (a fraction for an integer, a value out of the type's range,
// "nan") is no value.
template <class T>
std::optional<T> ParseFieldText(std::string_view text) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  if constexpr (std::is_integral_v<T>) {
    if (text.front() == '+') text.remove_prefix(1);
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
  } else {
    const std::string copy(text);
    char* end = nullptr;
    const long double value = std::strtold(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    if (std::fabs(value) > static_cast<long double>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(value);
  }
}

}  // namespace TarskModules
