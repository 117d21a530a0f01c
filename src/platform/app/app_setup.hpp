#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Turns the command line's folder and file choices into a ready Application and Settings.
class AppSetup {
 public:
  struct Options {
    std::optional<std::string> dataDir;       // --data-dir
    std::optional<std::string> assetsDir;     // --assets
    std::optional<std::string> settingsFile;  // --settings
    std::string environment = "device";       // --env: device or development
    // Where the executable sits; the running one's when not set (tests point it elsewhere).
    std::optional<std::filesystem::path> executableFolder;
    // Looked at when nothing beside the executable fits; the source tree's assets when not set.
    std::optional<std::filesystem::path> fallbackAssetsFolder;
    // Off for runs that write nothing, so they leave no empty folder behind.
    bool createDataFolder = true;
  };

  // Resolves the folders, loads and checks the settings, then sets the environment, the
  // version, identifier and display name, the folders and Settings::Current. On failure
  // nothing is changed and the text says what is wrong (the caller exits with status 2).
  static std::optional<std::string> Configure(const Options& options);
};

}  // namespace engine
