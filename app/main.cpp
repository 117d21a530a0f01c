// skarrow: the game's executable.
//   skarrow [play]   the game in a window (the default)
//   skarrow headless the game on a virtual clock with no window, for a number of frames
//   skarrow sim      the bot plays levels headless as fast as the CPU allows
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "data/config/config_loader.hpp"
#include "data/security_preferences.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/utils/random_utils.hpp"
#include "platform/app/app_setup.hpp"
#include "platform/app/application.hpp"
#include "platform/app/settings.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/mixer_audio.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/backend/pointer_script.hpp"
#include "platform/backend/sdl_backend.hpp"
#include "platform/anim/physics_world.hpp"
#include "platform/core/random.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/log/log.hpp"
#include "platform/render/demo_scene.hpp"
#include "platform/render/screenshot.hpp"
#include "platform/render/window_renderer.hpp"
#include "platform/store/sqlite_preference_store.hpp"
#include "pointer_trace.hpp"
#include "scene/game_content.hpp"
#include "scene/battle_report.hpp"
#include "scene/game_scene.hpp"
#include "services/services_controller.hpp"
#include "ui/game_over_group.hpp"
#include "ui/ui_group.hpp"
#include "data/game.hpp"
#include "framework/base_controller.hpp"
#include "sim/sim_runner.hpp"

namespace {

constexpr int kUsageError = 2;

int Fail(const std::string& message, int status = kUsageError) {
  std::fprintf(stderr, "skarrow: %s\n", message.c_str());
  return status;
}

// Options every command takes.
struct CommonOptions {
  engine::AppSetup::Options setup;
  std::string dataDir, assetsDir, settingsFile;
  bool quiet = false;

  void AddTo(CLI::App& command) {
    command.add_option("--env", setup.environment, "Environment: device or development")
        ->check(CLI::IsMember({"device", "development"}));
    command.add_option("--data-dir", dataDir, "Folder of the save (default: $XDG_DATA_HOME/skarrow)");
    command.add_option("--assets", assetsDir, "Folder of the game's assets (default: found beside the program)");
    command.add_option("--settings", settingsFile, "Build settings file (default: $SKARROW_SETTINGS or assets/settings.json)");
    command.add_flag("--quiet", quiet, "Print nothing on success");
  }
};

struct PlayOptions {
  std::string size = "540x960";
  int width = 540, height = 960;
  std::string screenshot;
  int afterFrames = 30;
  double afterSeconds = 0.0;  // game time; when set it takes the place of afterFrames
  std::string script;
  int frames = 0;
  bool demoScene = false;
  bool demoAds = false;
  bool noVsync = false;
  bool fixedStep = false;
  std::optional<std::uint32_t> seed;  // both random streams, for a run that repeats
  float speed = 1.0f;
  bool autoplay = false;
  std::string screenshotOn;  // a moment of the game instead of a frame or a time: "game-over"
};

// The game-over screen is up and settled: the moment `--screenshot-on game-over` waits for.
bool GameOverShown() {
  const Tarsk::UIGroup* ui = Tarsk::BaseController::UI();
  const Tarsk::GameOverGroup* group = ui ? ui->GetGameOverGroup() : nullptr;
  return group && group->IsSettled();
}

// The preference store in the data folder. An unreadable file has already been moved aside
// (and logged) by the store; a folder that cannot be used leaves the game on memory only.
void InstallStore() {
  auto opened = engine::SqlitePreferenceStore::Open(engine::Application::dataFolder());
  if (opened.status == engine::SqlitePreferenceStore::OpenStatus::Failed)
    engine::Log::Error("the save cannot be written this run: " + opened.message);
  engine::PreferenceStore::SetCurrent(opened.store);
}

// Folders, settings, key material, every configuration asset; the store of the data folder.
std::optional<int> StartUp(CommonOptions& common, std::optional<skarrow::scene::GameContent>& content) {
  if (!common.dataDir.empty()) common.setup.dataDir = common.dataDir;
  if (!common.assetsDir.empty()) common.setup.assetsDir = common.assetsDir;
  if (!common.settingsFile.empty()) common.setup.settingsFile = common.settingsFile;
  if (auto error = engine::AppSetup::Configure(common.setup)) return Fail(*error);
  if (auto error = Tarsk::SecurityPreferences::InitialiseFromSettings(engine::Settings::Current())) return Fail(*error);
  auto config = Tarsk::ConfigLoader::LoadAll(engine::Application::assetsFolder() / "config");
  if (!config.ok()) return Fail(config.error().Text());
  content = skarrow::scene::GameContent{config.value().gameConfig, config.value().servicesConfig, config.value().audioConfig};
  InstallStore();
  return std::nullopt;
}

int RunHeadless(const skarrow::scene::GameContent& content, int frames, bool quiet) {
  engine::HeadlessBackend backend;
  engine::PhysicsWorld::Install(backend.engine());
  skarrow::scene::RegisterScenes(backend.scene(), content);
  backend.scene().LoadSceneNow(skarrow::scene::kGameSceneIndex);
  backend.StepFrames(frames);
  backend.engine().Quit();

  auto* events = Tarsk::EventController::Instance();
  if (!events || !events->receiversBuilt()) {
    std::fprintf(stderr, "skarrow: the event controller did not start\n");
    return 1;
  }
  if (!quiet) {
    std::printf("skarrow: ran %d frames (%.2f s of game time) headless; %zu controllers registered, %zu listeners\n",
                frames, backend.virtualSeconds(), Tarsk::Controllers::Count(), events->listenerCount());
    if (const std::string battle = skarrow::scene::DescribeBattle(); !battle.empty())
      std::printf("skarrow: %s\n", battle.c_str());
  }
  return 0;
}

int RunWindow(const skarrow::scene::GameContent& content, const PlayOptions& play, bool quiet,
              std::optional<engine::PointerScript> script) {
  std::string why;
  if (!engine::SdlBackend::DisplayAvailable(&why))
    return Fail("no display to open the window on (" + why + "); play headless with `skarrow sim`");

  engine::SdlBackend::Options options;
  options.width = play.width;
  options.height = play.height;
  options.vsync = !play.noVsync;
  if (play.fixedStep) options.fixedStep = 1.0f / 60.0f;
  options.speed = play.speed;
  engine::SdlBackend backend(options);
  if (auto error = backend.Open()) return Fail(*error, 1);
  engine::WindowRenderer renderer;
  if (auto error = renderer.Attach(backend)) return Fail(*error, 1);

  engine::Audio::Prepare();
  auto mixer = std::make_shared<engine::MixerAudio>();
  if (auto error = mixer->Open()) engine::Log::Warning("audio: " + *error + "; the game plays silent");
  else engine::Audio::SetOutput(mixer);

  engine::PhysicsWorld::Install(backend.engine());
  if (play.seed) {
    engine::Random::InitState(*play.seed);
    Tarsk::RandomUtils::rng.seed(*play.seed);
  }
  engine::Scene& scene = backend.scene();
  if (play.demoAds) {
    renderer.ShowAdsOf(engine::DemoScene::BuildWithAds(scene));
  } else if (play.demoScene) {
    engine::DemoScene::Build(scene);
  } else {
    skarrow::scene::RegisterScenes(scene, content);
    scene.LoadSceneNow(skarrow::scene::kGameSceneIndex);
    // The house ads of the ad SDK the services run over go on this screen.
    if (auto* services = scene.FindObjectOfType<Tarsk::ServicesController>(true)) {
      if (!services->adMediationSdk) services->adMediationSdk = std::make_shared<engine::sdk::AdMediationSdk>();
      // The bot watches every ad to its end and carries on, as it does headless.
      renderer.ShowAdsOf(services->adMediationSdk, [] {
        const Tarsk::Game* game = Tarsk::BaseController::Game();
        return game && game->isAutoPlay;
      });
    }
  }
  if (play.autoplay)
    if (Tarsk::Game* game = Tarsk::BaseController::Game()) game->isAutoPlay = true;
  if (script || engine::Application::isDevelopment()) {
    engine::GameObject* trace = scene.CreateGameObject("PointerTrace");
    trace->AddComponent<skarrow::PointerTrace>();
    scene.DontDestroyOnLoad(trace);
  }

  // With a fixed step the run repeats exactly: the SDKs' answers from their threads are in
  // before each frame, whatever the machine's load.
  engine::Ref<Tarsk::ServicesController> services(scene.FindObjectOfType<Tarsk::ServicesController>(true));
  const bool waitForSdks = play.fixedStep;
  backend.SetBeforeTick([&backend, &script, services, waitForSdks] {
    if (waitForSdks && services) services->WaitForSdks();
    if (!script) return;
    script->Advance(engine::Time::time(), [&backend](const engine::PointerScript::Action& a) {
      switch (a.kind) {
        case engine::PointerScript::Kind::Down: backend.PointerDown(a.position); break;
        case engine::PointerScript::Kind::Move: backend.PointerMove(a.position); break;
        case engine::PointerScript::Kind::Up: backend.PointerUp(a.position); break;
        case engine::PointerScript::Kind::Quit: backend.engine().RequestQuit(); break;
      }
    });
  });
  int status = 0;
  bool shotTaken = false;
  if (!play.screenshot.empty()) {
    backend.SetAfterRender([&] {
      if (shotTaken) return;
      if (!play.screenshotOn.empty()) {
        if (!GameOverShown()) return;
      } else if (play.afterSeconds > 0.0 ? engine::Time::time() < play.afterSeconds
                                         : backend.framesRun() != play.afterFrames) {
        return;
      }
      shotTaken = true;
      const auto shot = engine::Screenshot::Capture(engine::Screen::width(), engine::Screen::height());
      if (auto error = shot.WritePng(play.screenshot)) {
        status = Fail(*error, 1);
      } else if (!quiet) {
        std::printf("skarrow: wrote %s (%dx%d) after %d frames\n", play.screenshot.c_str(), shot.width, shot.height,
                    backend.framesRun());
      }
      backend.engine().RequestQuit();
    });
  }
  backend.Run(play.frames);
  // A run that ended first (--frames, the script's quit, a closed window) has no picture.
  if (!play.screenshot.empty() && !shotTaken)
    status = Fail(play.screenshot + ": not written, the run ended after " + std::to_string(backend.framesRun()) +
                      " frames, before " +
                      (play.screenshotOn.empty() ? "frame " + std::to_string(play.afterFrames) : play.screenshotOn),
                  1);
  if (!quiet) {
    std::printf("skarrow: %d frames in the window (%.2f s of game time); %zu sounds played\n", backend.framesRun(),
                engine::Time::time(), mixer->playCount());
    if (const std::string battle = skarrow::scene::DescribeBattle(); !battle.empty())
      std::printf("skarrow: %s\n", battle.c_str());
  }
  engine::Audio::SetOutput(nullptr);  // the device closes before the program ends
  return status;
}

struct SimOptions {
  int levels = 100;
  std::uint32_t seed = 1;
  bool fresh = false;
  bool json = false;
  bool verbose = false;
};

std::atomic<bool> g_StopSim{false};

// The bot plays; a terminal sees a progress line, and the summary comes at the end (as one
// JSON object with --json). Ctrl-C stops after the current frame with the record saved.
int RunSim(const skarrow::scene::GameContent& content, const SimOptions& sim, bool quiet) {
  if (sim.fresh) {
    engine::PreferenceStore::Current().DeleteAll();
    engine::PreferenceStore::Current().Save();
  }
  // Thousands of levels of the game's log would bury the progress line.
  if (!sim.verbose) engine::Log::SetConsoleEcho(false);
  const bool showProgress = !quiet && isatty(STDERR_FILENO);
  auto lastShown = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  skarrow::sim::SimRunner::Options options;
  options.levels = sim.levels;
  options.seed = sim.seed;
  options.stop = &g_StopSim;
  options.onLevel = [&](const skarrow::sim::SimSummary& s) {
    const auto now = std::chrono::steady_clock::now();
    if (!showProgress || (now - lastShown < std::chrono::milliseconds(200) && s.levelsPlayed < s.levelsAsked)) return;
    lastShown = now;
    std::fprintf(stderr, "\r%s\033[K", s.ProgressLine().c_str());
    std::fflush(stderr);
  };
  std::signal(SIGINT, [](int) { g_StopSim.store(true); });
  skarrow::sim::SimRunner runner(content, std::move(options));
  const skarrow::sim::SimSummary summary = runner.Run();
  std::signal(SIGINT, SIG_DFL);
  if (showProgress) std::fprintf(stderr, "\n");
  if (sim.json) {
    std::printf("%s\n", summary.ToJson().c_str());
  } else if (!quiet) {
    std::printf("%s", summary.ToText().c_str());
  }
  if (!summary.stoppedBecause.empty() && summary.stoppedBecause != "interrupted")
    return Fail("the simulation stopped early: " + summary.stoppedBecause, 1);
  return summary.stoppedBecause.empty() ? 0 : 130;
}

// CLI11 takes the word after a numeric option as its value even when it is the next option
// ("--levels --data-dir D"): say that the number is missing instead of "not in range".
const CLI::Validator kNumber(
    [](std::string& value) -> std::string {
      const bool option = value.size() > 1 && value[0] == '-' &&
                          !std::isdigit(static_cast<unsigned char>(value[1])) && value[1] != '.';
      return option ? "a number is missing (found the option " + value + " in its place)" : std::string();
    },
    "NUMBER");

constexpr const char* kCommands[] = {"play", "headless", "sim"};

bool ParseSize(PlayOptions& play) {
  static const std::regex form("^([0-9]{2,5})x([0-9]{2,5})$");
  std::smatch m;
  if (!std::regex_match(play.size, m, form)) return false;
  play.width = std::stoi(m[1]);
  play.height = std::stoi(m[2]);
  return play.width >= 120 && play.height >= 120 && play.width <= 8192 && play.height <= 8192;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Skarrow: turn-based naval combat"};
  app.require_subcommand(0, 1);
  app.set_version_flag("--version", std::string("skarrow ") + SKARROW_VERSION);

  CommonOptions playCommon, headlessCommon;
  PlayOptions play;
  CLI::App* playCmd = app.add_subcommand("play", "Play in a window (the default)");
  playCommon.AddTo(*playCmd);
  playCmd->add_option("--size", play.size, "Window size in pixels, WxH (default 540x960)");
  auto* shotOpt = playCmd->add_option("--screenshot", play.screenshot, "Write a PNG of the window to FILE and quit");
  playCmd->add_option("--after-frames", play.afterFrames, "Frames to run before the screenshot (default 30)")
      ->check(kNumber)
      ->check(CLI::Range(1, 1'000'000))
      ->needs(shotOpt);
  // Scripted runs step by real frames; a moment of game time is the same in every run.
  playCmd->add_option("--after-seconds", play.afterSeconds, "Game seconds to run before the screenshot (instead of frames)")
      ->check(kNumber)
      ->check(CLI::Range(0.001, 1'000'000.0))
      ->needs(shotOpt);
  playCmd->add_option("--screenshot-on", play.screenshotOn, "Take the screenshot at a moment of the game: game-over")
      ->check(CLI::IsMember({"game-over"}))
      ->needs(shotOpt);
  playCmd->add_option("--script", play.script, "Replay the timed pointer actions of FILE");
  playCmd->add_flag("--autoplay", play.autoplay, "Let the bot play");
  playCmd->add_option("--speed", play.speed, "Run game time this many times as fast (0.1 to 8)")
      ->check(kNumber)
      ->check(CLI::Range(0.1f, 8.0f));
  playCmd->add_option("--frames", play.frames, "Quit after this many frames (default: run until closed)")
      ->check(kNumber)
      ->check(CLI::Range(0, 100'000'000));
  playCmd->add_flag("--no-vsync", play.noVsync, "Draw as fast as possible");
  playCmd->add_flag("--fixed-step", play.fixedStep, "Step game time by 1/60 s a frame instead of the real clock");
  playCmd->add_option("--seed", play.seed, "Seed the game's random numbers (default: from the clock)")
      ->check(kNumber);
  // A stand-in battle for trying the renderer; for tests and benchmarks, not players.
  playCmd->add_flag("--demo-scene", play.demoScene)->group("");
  playCmd->add_flag("--demo-ads", play.demoAds)->group("");

  int frames = 600;
  CLI::App* headlessCmd = app.add_subcommand("headless", "Run the game on a virtual clock with no window");
  headlessCommon.AddTo(*headlessCmd);
  headlessCmd->add_option("--frames", frames, "Frames to run on the virtual clock (60 per second)")
      ->check(kNumber)
      ->check(CLI::Range(0, 10'000'000));

  CommonOptions simCommon;
  SimOptions sim;
  CLI::App* simCmd = app.add_subcommand("sim", "The bot plays levels headless, as fast as the CPU allows");
  simCommon.AddTo(*simCmd);
  simCmd->add_option("--levels", sim.levels, "Levels to play (default 100)")
      ->check(kNumber)
      ->check(CLI::Range(1, 10'000'000));
  simCmd->add_option("--seed", sim.seed, "Seed of every random draw (default 1)")->check(kNumber);
  simCmd->add_flag("--fresh", sim.fresh, "Start from a new player (the save in the data folder is wiped)");
  simCmd->add_flag("--json", sim.json, "Print the summary as one JSON object");
  simCmd->add_flag("--verbose", sim.verbose, "Show the game's log while it plays");

  // No command, or options straight away: play.
  std::vector<char*> args(argv, argv + argc);
  static char playWord[] = "play";
  const std::string first = argc > 1 ? argv[1] : "";
  if (argc == 1 || (first[0] == '-' && first != "-h" && first != "--help" && first != "--version"))
    args.insert(args.begin() + 1, playWord);
  if (!first.empty() && first[0] != '-' &&
      std::none_of(std::begin(kCommands), std::end(kCommands), [&](const char* c) { return first == c; }))
    return Fail("unknown command '" + first +
                "'; the commands are play (the default), headless and sim; see skarrow --help");
  try {
    app.parse(static_cast<int>(args.size()), args.data());
  } catch (const CLI::ParseError& e) {
    // Bad arguments are a usage error (status 2); --help exits 0.
    const int code = app.exit(e);
    return code == 0 ? 0 : kUsageError;
  }

  std::optional<skarrow::scene::GameContent> content;
  if (headlessCmd->parsed()) {
    if (auto status = StartUp(headlessCommon, content)) return *status;
    const int status = RunHeadless(*content, frames, headlessCommon.quiet);
    engine::PreferenceStore::Current().Save();
    return status;
  }

  if (simCmd->parsed()) {
    if (auto status = StartUp(simCommon, content)) return *status;
    const int status = RunSim(*content, sim, simCommon.quiet);
    engine::PreferenceStore::Current().Save();
    return status;
  }

  if (!ParseSize(play)) return Fail("--size: expected WxH in pixels from 120 to 8192, e.g. 540x960; got '" + play.size + "'");
  std::optional<engine::PointerScript> script;
  if (!play.script.empty()) {
    auto loaded = engine::PointerScript::Load(play.script);
    if (auto* error = std::get_if<std::string>(&loaded)) return Fail("--script: " + *error);
    script = std::get<engine::PointerScript>(std::move(loaded));
    if (auto outside = script->CheckInside(play.width, play.height)) return Fail("--script: " + *outside);
  }
  if (auto status = StartUp(playCommon, content)) return *status;
  const int status = RunWindow(*content, play, playCommon.quiet, std::move(script));
  engine::PreferenceStore::Current().Save();
  return status;
}
