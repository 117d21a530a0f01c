#pragma once

// The plain fields of a record (bool, int, long, float, double), found through the record's one
// field description (`Visit`), read and written as text. The command line's run-state switches
// and the developer console's field commands both go through here, so a field reads the same
// wherever it is typed. Nested records, lists and read-only properties are not plain fields.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Tarsk {

enum class FieldType { Bool, Int, Long, Float, Double };

inline const char* FieldTypeName(FieldType type) {
  switch (type) {
    case FieldType::Bool:
      return "bool";
    case FieldType::Int:
      return "int";
    case FieldType::Long:
      return "long";
    case FieldType::Float:
      return "float";
    case FieldType::Double:
      return "double";
  }
  return "?";
}

namespace field_text {

inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Decimal digits with an optional sign; no other base, no trailing text.
inline std::optional<long long> ParseInteger(std::string_view text, long long min, long long max) {
  text = Trim(text);
  std::string s(text);
  if (s.empty()) return std::nullopt;
  size_t digitsFrom = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (digitsFrom == s.size()) return std::nullopt;
  for (size_t i = digitsFrom; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
  errno = 0;
  const long long value = std::strtoll(s.c_str(), nullptr, 10);
  if (errno == ERANGE || value < min || value > max) return std::nullopt;
  return value;
}

// A finite decimal number within `max` of zero; NaN and infinities never pass.
inline std::optional<double> ParseReal(std::string_view text, double max) {
  text = Trim(text);
  std::string s(text);
  if (s.empty()) return std::nullopt;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(value) || std::fabs(value) > max)
    return std::nullopt;
  return value;
}

inline std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  std::string s;
  for (char c : text) s += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (s == "true" || s == "1") return true;
  if (s == "false" || s == "0") return false;
  return std::nullopt;
}

// The text of `T` read as a `T`; nothing when it does not parse or does not fit.
template <class T>
std::optional<T> Parse(std::string_view text) {
  if constexpr (std::is_same_v<T, bool>) {
    return ParseBool(text);
  } else if constexpr (std::is_integral_v<T>) {
    auto v = ParseInteger(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    if (!v) return std::nullopt;
    return static_cast<T>(*v);
  } else {
    auto v = ParseReal(text, static_cast<double>(std::numeric_limits<T>::max()));
    if (!v) return std::nullopt;
    return static_cast<T>(*v);
  }
}

template <class T>
std::string Format(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(value);
  } else {
    // The shortest text that reads back as the same value.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
  }
}

template <class T>
constexpr std::optional<FieldType> TypeOf() {
  if constexpr (std::is_same_v<T, bool>)
    return FieldType::Bool;
  else if constexpr (std::is_same_v<T, int>)
    return FieldType::Int;
  else if constexpr (std::is_same_v<T, long> || std::is_same_v<T, long long>)
    return FieldType::Long;
  else if constexpr (std::is_same_v<T, float>)
    return FieldType::Float;
  else if constexpr (std::is_same_v<T, double>)
    return FieldType::Double;
  else
    return std::nullopt;
}

}  // namespace field_text

// One plain field of a live record: its name and type, and its value read and set as text.
// It points into the record, so it lives no longer than the record does.
struct RecordField {
  std::string name;
  FieldType type;
  std::function<std::string()> get;
  // False when the text is not a value of the field's type (the field keeps its value).
  std::function<bool(std::string_view)> set;
  // Only for bool fields: the value inverted.
  std::function<void()> toggle;
};

namespace field_text {

// Sees a record's description and keeps its plain fields.
struct PlainFieldCollector {
  std::vector<RecordField> fields;

  template <class T>
  void Field(std::string_view name, T& value) {
    if constexpr (constexpr auto type = TypeOf<T>(); type.has_value()) {
      RecordField f{std::string(name), *type, [&value] { return Format(value); },
                    [&value](std::string_view text) {
                      auto parsed = Parse<T>(text);
                      if (!parsed) return false;
                      value = *parsed;
                      return true;
                    },
                    nullptr};
      if constexpr (std::is_same_v<T, bool>) f.toggle = [&value] { value = !value; };
      fields.push_back(std::move(f));
    }
  }
  template <class F>
  void Property(std::string_view, F&&) {}
};

}  // namespace field_text

// The plain fields of `record`, in the order its description lists them.
template <class R>
std::vector<RecordField> PlainFields(R& record) {
  field_text::PlainFieldCollector collector;
  record.Visit(collector);
  return std::move(collector.fields);
}

}  // namespace Tarsk
