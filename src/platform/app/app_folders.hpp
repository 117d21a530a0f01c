#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app/value_or_error.hpp"

namespace engine {

// Where the game's folders are on this machine. Every function reads the environment and
// the file system afresh, so tests can change both between calls.
class AppFolders {
 public:
  static constexpr std::string_view kFolderName = "skarrow";
  // Found only with this file in it, so an unrelated "assets" folder is never taken.
  static constexpr std::string_view kAssetsMarker = "settings.json";

  // --data-dir when given; else $XDG_DATA_HOME/skarrow (only an absolute one counts, as the
  // XDG rules say); else $HOME/.local/share/skarrow. Relative flags are made absolute.
  static ValueOrError<std::filesystem::path> ResolveDataFolder(const std::optional<std::string>& flag);

  // --assets when given (it must be a folder); else the first of <exe>/assets,
  // <exe>/../assets, <exe>/../../assets and then `fallback` that holds the marker file.
  static ValueOrError<std::filesystem::path> ResolveAssetsFolder(const std::optional<std::string>& flag,
                                                                 const std::filesystem::path& exeFolder,
                                                                 const std::filesystem::path& fallback);

  // Creates the folder and its parents when missing. The error names `what` and the folder.
  static std::optional<std::string> EnsureFolder(const std::filesystem::path& folder, std::string_view what);

  // The folder of the running executable; empty when it cannot be told.
  static std::filesystem::path ExecutableFolder();
  // The source tree's assets, for runs straight from a build folder; empty in other builds.
  static std::filesystem::path SourceAssetsFolder();
};

}  // namespace engine
