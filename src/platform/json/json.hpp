#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "platform/json/json_reader.hpp"
#include "platform/json/json_writer.hpp"

namespace engine::json {

// Records (anything with a Visit) and the value types around them to and from compact JSON text.
// Nothing here throws for bad input: malformed text and values of the wrong type come back as false with
// a message.
class Json {
 public:
  template <class T>
  static std::string ToJson(const T& value) {
    std::string text;
    AppendJson(text, value);
    return text;
  }

  template <class T>
  static void AppendJson(std::string& out, const T& value) {
    JsonWriter writer(out);
    writer.Value(value);
  }

  // Reads into a default-constructed T, so members the text leaves out keep the constructor's defaults.
  // `out` is only replaced on success.
  template <class T>
  static bool FromJson(std::string_view text, T& out, std::string* error = nullptr) {
    nlohmann::json document;
    if (!Parse(text, document, error)) return false;
    T value{};
    JsonReader reader(document);
    if (!reader.ReadRoot(value)) {
      if (error) *error = reader.Error();
      return false;
    }
    out = std::move(value);
    return true;
  }

  // The document of `text`; false with the parser's message when it is not JSON.
  static bool Parse(std::string_view text, nlohmann::json& out, std::string* error);
};

}  // namespace engine::json
