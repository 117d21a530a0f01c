#include "platform/json/json.hpp"

namespace engine::json {

bool Json::Parse(std::string_view text, nlohmann::json& out, std::string* error) {
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = std::string("malformed JSON: ") + e.what();
    return false;
  }
}

}  // namespace engine::json
