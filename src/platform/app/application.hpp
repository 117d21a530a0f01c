#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class Environment { Device, Development };

// Facts about the running application that game code asks for. The start-up fills in the
// identity and the folders (see AppSetup) before the first scene loads.
class Application {
 public:
  static Environment environment() { return s().environment; }
  static bool isDevelopment() { return s().environment == Environment::Development; }
  static void set_environment(Environment e) { s().environment = e; }
  static int targetFrameRate() { return s().targetFrameRate; }
  static void set_targetFrameRate(int fps) { s().targetFrameRate = fps; }

  // The build's version text ("0.1.0"), written into the save as the last version played.
  static const std::string& version() { return s().version; }
  static void set_version(std::string v) { s().version = std::move(v); }
  // The store identifier ("com.skarrow.game").
  static const std::string& identifier() { return s().identifier; }
  static void set_identifier(std::string id) { s().identifier = std::move(id); }
  // The name players see.
  static const std::string& displayName() { return s().displayName; }
  static void set_displayName(std::string name) { s().displayName = std::move(name); }
  // Named the way support reports and analytics expect it.
  static std::string_view platform() { return "Linux"; }

  // Where the save and the other files the game writes live. Empty until start-up sets it.
  static const std::filesystem::path& dataFolder() { return s().dataFolder; }
  static void set_dataFolder(std::filesystem::path folder) { s().dataFolder = std::move(folder); }
  // Makes the data folder (and its parents) when missing, so the first writer finds it.
  // The error text names the folder and the reason; nothing on success.
  static std::optional<std::string> EnsureDataFolder();

  // The read-only game content: configuration, texts, settings.json.
  static const std::filesystem::path& assetsFolder() { return s().assetsFolder; }
  static void set_assetsFolder(std::filesystem::path folder) { s().assetsFolder = std::move(folder); }

 private:
  struct State {
    Environment environment = Environment::Device;
    int targetFrameRate = -1;
    std::string version;
    std::string identifier;
    std::string displayName;
    std::filesystem::path dataFolder;
    std::filesystem::path assetsFolder;
  };
  static State& s() {
    static State state;
    return state;
  }
};

}  // namespace engine
