/*
 * Builds the text of the reader's first error from the path segments that the templates in
 * json_reader.hpp push and pop as they descend into the document.
 */
#include "platform/json/json_reader.hpp"

#include <fmt/format.h>

namespace engine::json {

bool JsonReader::Fail(std::string_view expected, const nlohmann::json& node) {
  return FailWith(fmt::format("expected {}, got {}", expected, node.type_name()));
}

bool JsonReader::FailWith(std::string_view message) {
  if (!m_Error.empty()) return false;  // the first error is the one worth reading
  std::string path;
  for (const Segment& segment : m_Path) {
    switch (segment.kind) {
      case Segment::kMember:
        if (!path.empty()) path += '.';
        path += segment.name;
        break;
      case Segment::kIndex:
        path += fmt::format("[{}]", segment.index);
        break;
      case Segment::kKey:
        // A member names, then the map key 7, then a member gold come out as names["7"].gold.
        path += fmt::format("[\"{}\"]", segment.name);
        break;
    }
  }
  m_Error = path.empty() ? std::string(message) : fmt::format("{}: {}", path, message);
  return false;
}

}  // namespace engine::json
