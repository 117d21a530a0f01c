#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "data/config/audio_config_set.hpp"
#include "data/config/config_result.hpp"
#include "data/config/game_config.hpp"
#include "data/config/services_config.hpp"

namespace Tarsk {

// Every configuration asset of the game.
struct ConfigBundle {
  std::shared_ptr<GameConfig> gameConfig;
  std::shared_ptr<ServicesConfig> servicesConfig;
  std::shared_ptr<AudioConfigSet> audioConfig;
};

// Loads the configuration assets from the configuration folder and checks them: each file is read as
// JSON, checked member by member against the shape of its record (nothing missing, nothing unknown,
// every value of its kind), then against the value rules of ConfigValidator. The first fault found is
// returned; nothing is logged, the caller reports it (and the game stops with kExitInvalidConfig).
//
// game_config.json lists the members of GameConfig; each is either a file name (a JSON file of its own
// next to it) or the asset itself, inline.
class ConfigLoader {
 public:
  static constexpr std::string_view kGameConfigFile = "game_config.json";
  static constexpr std::string_view kServicesConfigFile = "services_config.json";
  static constexpr std::string_view kAudioConfigFile = "audio_config.json";
  // Larger files are refused before they are read: no asset comes anywhere near this.
  static constexpr std::uintmax_t kMaxFileSize = 16u * 1024u * 1024u;
  static constexpr int kExitInvalidConfig = 2;

  static ConfigResult<ConfigBundle> LoadAll(const std::filesystem::path& folder);
  static ConfigResult<std::shared_ptr<GameConfig>> LoadGameConfig(const std::filesystem::path& folder);
  static ConfigResult<std::shared_ptr<ServicesConfig>> LoadServicesConfig(
      const std::filesystem::path& folder);
  static ConfigResult<std::shared_ptr<AudioConfigSet>> LoadAudioConfig(const std::filesystem::path& folder);

  // The process exit status for a load: 0 when it worked, kExitInvalidConfig when it did not.
  template <class T>
  static int ExitCode(const ConfigResult<T>& result) {
    return result.ok() ? 0 : kExitInvalidConfig;
  }
};

}  // namespace Tarsk
