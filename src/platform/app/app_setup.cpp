/*
 * Runs start-up configuration in two phases: everything that can fail comes first and works on
 * local values, then the results are published to Application and Settings. Each failing step
 * returns its text at once.
 */
#include "platform/app/app_setup.hpp"

#include "platform/app/app_folders.hpp"
#include "platform/app/application.hpp"
#include "platform/app/settings.hpp"

namespace engine {

std::optional<std::string> AppSetup::Configure(const Options& options) {
  Environment environment;
  if (options.environment == "device") {
    environment = Environment::Device;
  } else if (options.environment == "development") {
    environment = Environment::Development;
  } else {
    return "unknown environment \"" + options.environment + "\" (device or development)";
  }

  // value_or evaluates its argument even when the option is set, so both lookups run every time.
  const auto exeFolder = options.executableFolder.value_or(AppFolders::ExecutableFolder());
  const auto fallback = options.fallbackAssetsFolder.value_or(AppFolders::SourceAssetsFolder());
  auto assets = AppFolders::ResolveAssetsFolder(options.assetsDir, exeFolder, fallback);
  if (!assets) return assets.error();

  // The assets folder has to be known first, since the settings file is resolved with it.
  auto settings = Settings::Load(Settings::ResolveFile(options.settingsFile, *assets));
  if (!settings) return settings.error();
  if (auto error = settings->CheckRequiredKeys()) return error;

  auto data = AppFolders::ResolveDataFolder(options.dataDir);
  if (!data) return data.error();
  // Placed after the settings checks, so a bad settings file does not leave a new data folder
  // behind.
  if (options.createDataFolder) {
    if (auto error = AppFolders::EnsureFolder(*data, "data folder")) return error;
  }

  // Checked above, so these reads cannot fail.
  Application::set_environment(environment);
  Application::set_version(settings->GetString(Settings::kVersion).value());
  Application::set_identifier(settings->GetString(Settings::kApplicationId).value());
  Application::set_displayName(settings->GetString(Settings::kDisplayName).value());
  Application::set_assetsFolder(std::move(assets).value());
  Application::set_dataFolder(std::move(data).value());
  // Moved last because the version, identifier and name above are read from it.
  Settings::SetCurrent(std::move(settings).value());
  return std::nullopt;
}

}  // namespace engine
