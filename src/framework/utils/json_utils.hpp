#pragma once

#include <memory>
#include <utility>

#include "framework/utils/json_text_module.hpp"

namespace Tarsk {

class JsonUtils {
 public:
  // A deep copy made the way the record is saved: written as JSON text and read back as a new T, so
  // nothing (not even objects held through shared pointers) is shared with the original.
  template <engine::json::JsonRecord T>
  static T CloneSerializable(const T& obj) {
    JsonTextModule json;
    if (auto copy = json.FromJson<T>(json.ToJson(obj))) return std::move(*copy);
    return T{};  // only a record that cannot read its own text gets here; the module has logged why
  }

  // Null stays null.
  template <engine::json::JsonRecord T>
  static std::shared_ptr<T> CloneSerializable(const std::shared_ptr<T>& obj) {
    if (!obj) return nullptr;
    return std::make_shared<T>(CloneSerializable(*obj));
  }
};

}  // namespace Tarsk
