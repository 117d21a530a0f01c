#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Finds the DejaVu font files of the system's font folders at run time.
class FontLocator {
 public:
  // The first folder holding `fileName` among $XDG_DATA_HOME/fonts, ~/.local/share/fonts,
  // <each of $XDG_DATA_DIRS>/fonts, /usr/local/share/fonts, /usr/share/fonts (searched deep).
  static std::optional<std::filesystem::path> Find(const std::string& fileName);
  // Text for the player when the font is missing: what to install.
  static std::string MissingMessage(const std::string& fileName);
};

}  // namespace engine
