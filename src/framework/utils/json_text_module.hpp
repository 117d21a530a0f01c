#pragma once

#include "framework/utils/i_json_service.hpp"

namespace Tarsk {

// The JSON service of the game: one compact object per record, members in declaration order followed
// by the read-only properties, nulls for missing references, shortest round-trip floats, ISO 8601
// date-times. Reading ignores unknown members and the read-only properties; a failure is logged.
class JsonTextModule : public IJsonService {
 protected:
  std::string WriteText(const RecordSource& source) override;
  bool ReadText(std::string_view text, const RecordTarget& target, std::string* error) override;
};

}  // namespace Tarsk
