#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// What a preference store keeps in memory: int, float or string values under string keys.
using PreferenceValue = std::variant<int, float, std::string>;
using PreferenceValues = std::map<std::string, PreferenceValue, std::less<>>;

// The value under `key` when it holds a T; null when the key is missing or holds another type
// (a read under the wrong type gives the default, as in the engines players know).
template <class T>
const T* ValueAt(const PreferenceValues& values, std::string_view key) {
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
template <class T>
T* ValueAt(PreferenceValues& values, std::string_view key) {
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace engine
