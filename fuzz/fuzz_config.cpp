// A configuration file edited by hand must load or be refused with a message, never crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/config/config_loader.hpp"
#include "platform/log/log.hpp"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of the shipped configuration with one file replaced by the input.
  static const fs::path folder = [] {
    engine::Log::SetConsoleEcho(false);
    fs::path dir = fs::temp_directory_path() / ("skarrow-fuzz-config-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(SKARROW_CONFIG_DIR, dir, fs::copy_options::recursive);
    return dir;
  }();
  static const char* kTargets[] = {"design1.json", "ship_catalogue_v2.json", "arena_config.json",
                                   "game_config.json"};
  const char* target = kTargets[size % 4];
  {
    std::ofstream out(folder / target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto result = Tarsk::ConfigLoader::LoadAll(folder);
  if (!result.ok() && result.error().Text().empty()) __builtin_trap();
  fs::copy_file(fs::path(SKARROW_CONFIG_DIR) / target, folder / target, fs::copy_options::overwrite_existing);
  return 0;
}
