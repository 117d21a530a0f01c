#pragma once

#include <filesystem>
#include <string_view>

#include "framework/utils/json_text_module.hpp"

namespace Tarsk {

// Saves a configuration asset edited at run time (by the console or a developer tool) back to its file
// under assets/config, so the change survives the session. Only in the development environment; on a
// device the shipped assets are read-only and nothing happens.
class DevAssetHelper {
 public:
  // True when the file was written. The file is replaced whole or not at all.
  static bool SetDirtyAndSave(bool isDevelopment, const std::filesystem::path& assetFile,
                              std::string_view json);

  template <engine::json::JsonRecord T>
  static bool SetDirtyAndSave(bool isDevelopment, const std::filesystem::path& assetFile, const T& asset) {
    if (!isDevelopment) return false;
    return SetDirtyAndSave(true, assetFile, std::string_view(JsonTextModule().ToJson(asset)));
  }
};

}  // namespace Tarsk
