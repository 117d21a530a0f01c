// skarrow: the game's executable. For now it boots the game headless on its scene, runs a
// number of frames on a virtual clock, saves as a quitting game does and reports what it ran.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>

#include "data/config/config_loader.hpp"
#include "data/security_preferences.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "platform/app/app_setup.hpp"
#include "platform/app/application.hpp"
#include "platform/app/settings.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/log/log.hpp"
#include "platform/store/sqlite_preference_store.hpp"
#include "scene/game_content.hpp"
#include "scene/game_scene.hpp"

namespace {

constexpr int kUsageError = 2;

int Fail(const std::string& message) {
  std::fprintf(stderr, "skarrow: %s\n", message.c_str());
  return kUsageError;
}

// The preference store in the data folder. An unreadable file has already been moved aside
// (and logged) by the store; a folder that cannot be used leaves the game on memory only.
void InstallStore() {
  auto opened = engine::SqlitePreferenceStore::Open(engine::Application::dataFolder());
  if (opened.status == engine::SqlitePreferenceStore::OpenStatus::Failed)
    engine::Log::Error("the save cannot be written this run: " + opened.message);
  engine::PreferenceStore::SetCurrent(opened.store);
}

int RunHeadless(const skarrow::scene::GameContent& content, int frames, bool quiet) {
  engine::HeadlessBackend backend;
  skarrow::scene::RegisterScenes(backend.scene(), content);
  backend.scene().LoadSceneNow(skarrow::scene::kGameSceneIndex);
  backend.StepFrames(frames);
  backend.engine().Quit();

  auto* events = Tarsk::EventController::Instance();
  if (!events || !events->receiversBuilt()) {
    std::fprintf(stderr, "skarrow: the event controller did not start\n");
    return 1;
  }
  if (!quiet)
    std::printf("skarrow: ran %d frames (%.2f s of game time) headless; %zu controllers registered, %zu listeners\n",
                frames, backend.virtualSeconds(), Tarsk::Controllers::Count(), events->listenerCount());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Skarrow: turn-based naval combat"};
  int frames = 600;
  bool quiet = false;
  engine::AppSetup::Options options;
  std::string dataDir, assetsDir, settingsFile;
  app.add_option("--frames", frames, "Frames to run on the virtual clock (60 per second)")
      ->check(CLI::Range(0, 10'000'000));
  app.add_option("--env", options.environment, "Environment: device or development")
      ->check(CLI::IsMember({"device", "development"}));
  app.add_option("--data-dir", dataDir, "Folder of the save (default: $XDG_DATA_HOME/skarrow)");
  app.add_option("--assets", assetsDir, "Folder of the game's assets (default: found beside the program)");
  app.add_option("--settings", settingsFile, "Build settings file (default: $SKARROW_SETTINGS or assets/settings.json)");
  app.add_flag("--quiet", quiet, "Print nothing on success");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Bad arguments are a usage error (status 2); --help exits 0.
    const int code = app.exit(e);
    return code == 0 ? 0 : kUsageError;
  }
  if (!dataDir.empty()) options.dataDir = dataDir;
  if (!assetsDir.empty()) options.assetsDir = assetsDir;
  if (!settingsFile.empty()) options.settingsFile = settingsFile;

  if (auto error = engine::AppSetup::Configure(options)) return Fail(*error);
  if (auto error = Tarsk::SecurityPreferences::InitialiseFromSettings(engine::Settings::Current()))
    return Fail(*error);
  auto config = Tarsk::ConfigLoader::LoadAll(engine::Application::assetsFolder() / "config");
  if (!config.ok()) return Fail(config.error().Text());

  InstallStore();
  const int status = RunHeadless(skarrow::scene::GameContent{config.value().gameConfig, config.value().servicesConfig}, frames, quiet);
  engine::PreferenceStore::Current().Save();
  return status;
}
