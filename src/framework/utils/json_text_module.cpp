/*
 * Runs the type-erased callbacks from IJsonService against a JSON writer or a parsed document, and
 * reports parse and record errors through one path.
 */
#include "framework/utils/json_text_module.hpp"

#include "platform/json/json.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {

std::string JsonTextModule::WriteText(const RecordSource& source) {
  std::string text;
  engine::json::JsonWriter writer(text);
  source.write(source.record, writer);
  return text;
}

bool JsonTextModule::ReadText(std::string_view text, const RecordTarget& target, std::string* error) {
  std::string message;
  nlohmann::json document;
  bool ok = engine::json::Json::Parse(text, document, &message);
  // Leaves before the logging below, so a null document returns false with the caller's error
  // untouched.
  if (ok && document.is_null()) return false;  // a record that was saved as missing
  if (ok) {
    engine::json::JsonReader reader(document);
    ok = target.read(target.record, reader);
    if (!ok) message = reader.Error();
  }
  if (!ok) {
    engine::Log::Errorf("JsonTextModule: {}", message);
    // Moved from only after the log line has used it.
    if (error) *error = std::move(message);
  }
  return ok;
}

}  // namespace Tarsk
