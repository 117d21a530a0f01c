#pragma once

#include <string>

namespace Tarsk {

// What is wrong with a configuration asset, and where: the file, the member inside it (a JSON path such
// as "listParams[3].rarity", empty for the file as a whole) and the problem.
struct ConfigError {
  std::string file;
  std::string field;
  std::string problem;

  // "file: field: problem", or "file: problem" without a field.
  std::string Text() const {
    if (field.empty()) return file + ": " + problem;
    return file + ": " + field + ": " + problem;
  }
  friend bool operator==(const ConfigError&, const ConfigError&) = default;
};

}  // namespace Tarsk
