/*
 * Saves asset text through a temporary file that is renamed into place, and removes that file when
 * a step fails.
 */
#include "framework/utils/dev_asset_helper.hpp"

#include <fstream>
#include <system_error>

#include "platform/log/log.hpp"

namespace Tarsk {

bool DevAssetHelper::SetDirtyAndSave(bool isDevelopment, const std::filesystem::path& assetFile,
                                     std::string_view json) {
  if (!isDevelopment) return false;
  // Write beside the asset and rename over it, so a crash mid-write never leaves half an asset.
  std::filesystem::path temporary = assetFile;
  // Appends to the whole name, so a.json becomes a.json.saving in the same directory, which the
  // rename relies on.
  temporary += ".saving";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(json.data(), static_cast<std::streamsize>(json.size()));
    // Closing flushes the buffered bytes, so a late write failure shows in the check below.
    out.close();
    if (!out) {
      engine::Log::Errorf("DevAssetHelper: could not write {}", temporary.string());
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, assetFile, error);
  if (error) {
    engine::Log::Errorf("DevAssetHelper: could not replace {}: {}", assetFile.string(), error.message());
    // Reuses the error code, so the message has to be logged first.
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace Tarsk
