// skarrow: the game's executable.
//   skarrow [play]   the game in a window (the default)
//   skarrow headless the game on a virtual clock with no window, for a number of frames
//   skarrow sim      the bot plays levels headless as fast as the CPU allows
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "collection/popup_buy_ship_choose_one.hpp"
#include "collection/popup_choose_hidden_card.hpp"
#include "collection/popup_ship_collection.hpp"
#include "collection/ship_progress.hpp"
#include "data/game.hpp"
#include "data/record_fields.hpp"
#include "data/run_state_switches.hpp"
#include "data/security_preferences.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "platform/app/app_setup.hpp"
#include "platform/app/application.hpp"
#include "platform/app/settings.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/mixer_audio.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/backend/pointer_script.hpp"
#include "platform/backend/sdl_backend.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/log/log.hpp"
#include "platform/render/demo_scene.hpp"
#include "platform/render/screenshot.hpp"
#include "platform/render/window_renderer.hpp"
#include "platform/sdk/desktop_notification_service.hpp"
#include "platform/store/data_folder_lock.hpp"
#include "platform/store/sqlite_preference_store.hpp"
#include "pointer_trace.hpp"
#include "scene/battle_report.hpp"
#include "scene/game_content.hpp"
#include "scene/game_scene.hpp"
#include "scene/game_start.hpp"
#include "scene/save_problem_notice.hpp"
#include "services/services_controller.hpp"
#include "sim/band_table.hpp"
#include "sim/html_report.hpp"
#include "sim/sim_runner.hpp"
#include "sim/sweep.hpp"
#include "ui/game_over_group.hpp"
#include "ui/popup/group_popup.hpp"
#include "ui/ui_group.hpp"

namespace {

constexpr int kUsageError = 2;

int Fail(const std::string& message, int status = kUsageError) {
  std::fprintf(stderr, "skarrow: %s\n", message.c_str());
  return status;
}

// Whole numbers as people write them: "0x10" or "1e3" is a mistake, not 16 or 1000.
const CLI::Validator kDecimal(
    [](std::string& text) {
      if (Tarsk::field_text::ParseInteger(text, LLONG_MIN, LLONG_MAX)) return std::string();
      return "expected a whole number in decimal digits, got '" + text + "'";
    },
    "DECIMAL");

// A number from `min` to `max`; NaN (which no comparison fails) is refused too.
CLI::Validator FiniteRange(double min, double max) {
  return CLI::Validator(
      [min, max](std::string& text) {
        const auto value = Tarsk::field_text::ParseReal(text, std::max(std::fabs(min), std::fabs(max)));
        if (value && *value >= min && *value <= max) return std::string();
        return "expected a number from " + CLI::detail::to_string(min) + " to " +
               CLI::detail::to_string(max) + ", got '" + text + "'";
      },
      "NUMBER in [" + CLI::detail::to_string(min) + " - " + CLI::detail::to_string(max) + "]");
}

// Options every command takes.
struct CommonOptions {
  engine::AppSetup::Options setup;
  std::string dataDir, assetsDir, settingsFile;
  bool quiet = false;
  std::vector<std::string> sets;
  std::string setFile;
  CLI::Option* dataDirOption = nullptr;

  void AddTo(CLI::App& command) {
    command
        .add_option("--set", sets,
                    "Set a field of the run state, NAME=VALUE (repeatable; see --list-switches)")
        ->allow_extra_args(false);
    command.add_option("--set-file", setFile, "Set run-state fields from FILE, one NAME=VALUE a line");
    command.add_option("--env", setup.environment, "Environment: device or development")
        ->check(CLI::IsMember({"device", "development"}));
    dataDirOption =
        command.add_option("--data-dir", dataDir, "Folder of the save (default: $XDG_DATA_HOME/skarrow)");
    command.add_option("--assets", assetsDir,
                       "Folder of the game's assets (default: found beside the program)");
    command.add_option("--settings", settingsFile,
                       "Build settings file (default: $SKARROW_SETTINGS or assets/settings.json)");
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
  std::string screenshotOn;  // a moment of the game instead of a frame or a time: "game-over", ...
  bool noConsent = false;    // the consent screen skipped (tests, demos)
};

// The game-over screen is up and settled: the moment `--screenshot-on game-over` waits for.
bool GameOverShown() {
  const Tarsk::UIGroup* ui = Tarsk::BaseController::UI();
  const Tarsk::GameOverGroup* group = ui ? ui->GetGameOverGroup() : nullptr;
  return group && group->IsSettled();
}

// One game per data folder, for the life of the process.
std::unique_ptr<engine::DataFolderLock> g_DataFolderLock;

// Why this run cannot save, when it cannot; the window tells the player.
std::string g_StoreProblem;

bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// A popup is up with its backdrop darkened all the way.
bool PopupSettled(Tarsk::BasePopup* popup) {
  if (!popup || !popup->isShowing()) return false;
  const engine::Image* backdrop = popup->blur();
  return !backdrop || backdrop->color.a >= Tarsk::BasePopup::kBlurAlpha - 0.01f;
}

// The collection's moments of `--screenshot-on`: a ship offer whose cards wait to be taken, the
// hidden cards after the first pick, the collection screen, the ship-progress panel at its claim.
bool CollectionMomentShown(std::string_view moment) {
  Tarsk::UIGroup* ui = Tarsk::BaseController::UI();
  Tarsk::GroupPopup* popups = ui ? ui->GetGroupPopup() : nullptr;
  if (!popups) return false;
  if (moment == "card-offer") {
    auto* popup = popups->GetPopup<Tarsk::PopupBuyShipChooseOne>();
    return PopupSettled(popup) && Shown(popup->buttonClaimNormal.Get());
  }
  if (moment == "hidden-cards") {
    auto* popup = popups->GetPopup<Tarsk::PopupChooseHiddenCard>();
    return PopupSettled(popup) && Shown(popup->buttonOpen1More.Get());
  }
  if (moment == "collection") return PopupSettled(popups->GetPopup<Tarsk::PopupShipCollection>());
  if (moment == "ship-progress") {
    const auto* panel = dynamic_cast<const Tarsk::ShipProgress*>(ui->shipProgress.Get());
    return panel && Shown(panel->btnClaim.Get());
  }
  return false;
}

// The preference store in the data folder. An unreadable file has already been moved aside
// (and logged) by the store. A store that cannot be opened at all stops a run that must save
// (status 2); the window plays on in memory and says so.
std::optional<int> InstallStore(bool memoryAllowed) {
  auto opened = engine::SqlitePreferenceStore::Open(engine::Application::dataFolder());
  if (opened.status == engine::SqlitePreferenceStore::OpenStatus::Failed) {
    if (!memoryAllowed) return Fail("the save cannot be used: " + opened.message);
    g_StoreProblem = "the save file cannot be opened: this game is not kept";
    engine::Log::Error("the save cannot be written this run: " + opened.message);
  } else if (opened.store->readOnly()) {
    g_StoreProblem = "the save file is read-only: this game is not kept";
    engine::Log::Error("the save cannot be written this run: " + opened.store->path().string() +
                       " is read-only");
  }
  engine::PreferenceStore::SetCurrent(opened.store);
  return std::nullopt;
}

// The store's last word at the end of a run: what it could not write is a failed save.
bool FlushStore() {
  if (engine::PreferenceStore::Current().Save()) return true;
  Fail("the save at the end failed: " + engine::PreferenceStore::Current().lastSaveError(), 1);
  return false;
}

// A run that must save says at once when a save failed, and counts them.
struct SaveFailures {
  int count = 0;
  void Heard(bool saved, const std::string& why) {
    if (saved) return;
    if (++count == 1) Fail("a save failed, progress is not being kept: " + why, 1);
  }
};

// The run-state switches of the command line: the file's first, then each --set, so the
// command line has the last word.
std::optional<std::string> ReadSwitches(const CommonOptions& common, Tarsk::RunStateSwitches& switches) {
  if (!common.setFile.empty())
    if (auto error = switches.AddFile(common.setFile)) return error;
  for (const std::string& s : common.sets)
    if (auto error = switches.Add(s)) return error;
  return std::nullopt;
}

// Folders, settings, key material, every configuration asset, the run-state switches; the
// lock and the store of the data folder (memory only is allowed for the window).
std::optional<int> StartUp(CommonOptions& common, std::optional<skarrow::scene::GameContent>& content,
                           bool memoryStoreAllowed) {
  if (common.dataDirOption && common.dataDirOption->count() > 0 && common.dataDir.empty())
    return Fail("--data-dir: names no folder");
  if (!common.dataDir.empty()) common.setup.dataDir = common.dataDir;
  if (!common.assetsDir.empty()) common.setup.assetsDir = common.assetsDir;
  if (!common.settingsFile.empty()) common.setup.settingsFile = common.settingsFile;
  auto switches = std::make_shared<Tarsk::RunStateSwitches>();
  if (auto error = ReadSwitches(common, *switches)) return Fail(*error);
  if (auto error = engine::AppSetup::Configure(common.setup)) return Fail(*error);
  if (auto error = Tarsk::SecurityPreferences::InitialiseFromSettings(engine::Settings::Current()))
    return Fail(*error);
  auto loaded = skarrow::scene::LoadGameContent(engine::Application::assetsFolder() / "config");
  if (!loaded.ok()) return Fail(loaded.error());
  content = std::move(loaded).value();
  content->runStateSwitches = std::move(switches);
  auto lock = engine::DataFolderLock::Acquire(engine::Application::dataFolder());
  if (lock.inUse) return Fail(lock.message + "; quit it first or give another --data-dir");
  // A folder that cannot take the lock file cannot take the store either: the store says why.
  if (!lock.lock) engine::Log::Warning(lock.message);
  g_DataFolderLock = std::move(lock.lock);
  return InstallStore(memoryStoreAllowed);
}

int RunHeadless(const skarrow::scene::GameContent& content, int frames, std::optional<std::uint32_t> seed,
                bool quiet) {
  engine::HeadlessBackend backend;
  skarrow::scene::GameStartOptions start;
  start.seed = seed;
  start.waitForSdks = true;  // a virtual clock: the same seed runs the same frames
  SaveFailures failures;
  start.onSaveResult = [&failures](bool saved, const std::string& why) { failures.Heard(saved, why); };
  skarrow::scene::StartGame(backend, content, std::move(start));
  backend.StepFrames(frames);
  backend.engine().Quit();
  if (failures.count > 0) return Fail(std::to_string(failures.count) + " saves failed", 1);

  auto* events = Tarsk::EventController::Instance();
  if (!events || !events->receiversBuilt()) {
    std::fprintf(stderr, "skarrow: the event controller did not start\n");
    return 1;
  }
  if (!quiet) {
    std::printf(
        "skarrow: ran %d frames (%.2f s of game time) headless; %zu controllers registered, %zu listeners\n",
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
  if (auto error = mixer->Open())
    engine::Log::Warning("audio: " + *error + "; the game plays silent");
  else
    engine::Audio::SetOutput(mixer);

  engine::Scene& scene = backend.scene();
  int saveFailures = 0;
  std::function<void()> beforeFrame = [&backend, &script] {
    if (!script) return;
    script->Advance(engine::Time::time(), [&backend](const engine::PointerScript::Action& a) {
      switch (a.kind) {
        case engine::PointerScript::Kind::Down:
          backend.PointerDown(a.position);
          break;
        case engine::PointerScript::Kind::Move:
          backend.PointerMove(a.position);
          break;
        case engine::PointerScript::Kind::Up:
          backend.PointerUp(a.position);
          break;
        case engine::PointerScript::Kind::Type:
          backend.TypeText(a.text);
          break;
        case engine::PointerScript::Kind::Quit:
          backend.engine().RequestQuit();
          break;
      }
    });
  };
  if (play.demoAds) {
    renderer.ShowAdsOf(engine::DemoScene::BuildWithAds(scene));
    backend.SetBeforeTick(beforeFrame);
  } else if (play.demoScene) {
    engine::DemoScene::Build(scene);
    backend.SetBeforeTick(beforeFrame);
  } else {
    skarrow::scene::GameStartOptions start;
    start.seed = play.seed;
    // With a fixed step the run repeats exactly: the SDKs' answers from their threads are in
    // before each frame, whatever the machine's load.
    start.waitForSdks = play.fixedStep;
    start.autoPlay = play.autoplay;
    start.beforeFrame = beforeFrame;
    // The player is told on screen while progress is not being saved; each save point tries again.
    auto notice = std::make_shared<skarrow::scene::SaveProblemNotice>();
    start.onSaveResult = [notice, &saveFailures](bool saved, const std::string& why) {
      if (saved) {
        notice->Hide();
        return;
      }
      ++saveFailures;
      notice->Show(g_StoreProblem.empty() ? "the last save failed: trying again at the next one"
                                          : g_StoreProblem);
      engine::Log::Error("progress cannot be saved: " + why);
    };
    skarrow::scene::GameContent windowContent = content;
    // A first start asks for consent where it applies, as the shipped game does.
    windowContent.askConsent = !play.noConsent;
    // The player's own desktop reminds them after they leave.
    windowContent.notifications =
        std::make_shared<engine::sdk::DesktopNotificationService>("skarrow-reminder-");
    skarrow::scene::StartGame(backend, windowContent, std::move(start));
    // Built after the game's screens, so that it draws over them.
    *notice = skarrow::scene::SaveProblemNotice::Build(scene);
    if (!g_StoreProblem.empty()) notice->Show(g_StoreProblem);
    // The house ads of the ad SDK the services run over go on this screen.
    // The bot watches every ad to its end and carries on, as it does headless.
    if (auto* services = scene.FindObjectOfType<Tarsk::ServicesController>(true)) {
      renderer.ShowAdsOf(services->adMediationSdk, [] {
        const Tarsk::Game* game = Tarsk::BaseController::Game();
        return game && game->isAutoPlay;
      });
      // A phone's density grows with its screen: the banner keeps its share of the canvas
      // (50 pixels on the 540x960 window) at every window size.
      if (services->adMediationSdk)
        services->adMediationSdk->SetScreenDpi(160.0f * std::min(play.width / 540.0f, play.height / 960.0f));
    }
  }
  if (script || engine::Application::isDevelopment()) {
    engine::GameObject* trace = scene.CreateGameObject("PointerTrace");
    trace->AddComponent<skarrow::PointerTrace>();
    scene.DontDestroyOnLoad(trace);
  }

  int status = 0;
  bool shotTaken = false;
  if (!play.screenshot.empty()) {
    backend.SetAfterRender([&] {
      if (shotTaken) return;
      if (!play.screenshotOn.empty()) {
        if (play.screenshotOn == "game-over" ? !GameOverShown() : !CollectionMomentShown(play.screenshotOn))
          return;
      } else if (play.afterSeconds > 0.0 ? engine::Time::time() < play.afterSeconds
                                         : backend.framesRun() != play.afterFrames) {
        return;
      }
      shotTaken = true;
      const auto shot = engine::Screenshot::Capture(engine::Screen::width(), engine::Screen::height());
      if (auto error = shot.WritePng(play.screenshot)) {
        status = Fail(*error, 1);
      } else if (!quiet) {
        std::printf("skarrow: wrote %s (%dx%d) after %d frames\n", play.screenshot.c_str(), shot.width,
                    shot.height, backend.framesRun());
      }
      backend.engine().RequestQuit();
    });
  }
  backend.Run(play.frames);
  // A run that ended first (--frames, the script's quit, a closed window) has no picture.
  if (!play.screenshot.empty() && !shotTaken)
    status = Fail(
        play.screenshot + ": not written, the run ended after " + std::to_string(backend.framesRun()) +
            " frames, before " +
            (play.screenshotOn.empty() ? "frame " + std::to_string(play.afterFrames) : play.screenshotOn),
        1);
  if (!quiet) {
    std::printf("skarrow: %d frames in the window (%.2f s of game time); %zu sounds played\n",
                backend.framesRun(), engine::Time::time(), mixer->playCount());
    if (const std::string battle = skarrow::scene::DescribeBattle(); !battle.empty())
      std::printf("skarrow: %s\n", battle.c_str());
  }
  engine::Audio::SetOutput(nullptr);  // the device closes before the program ends
  // The save at quit is the one that counts most: a failure is not a clean exit (playing in
  // memory was announced at the start).
  if (saveFailures > 0 && status == 0 && g_StoreProblem.empty())
    status =
        Fail(std::to_string(saveFailures) + " saves failed; progress since the last good save is lost", 1);
  return status;
}

struct SimOptions {
  int levels = 100;
  std::uint32_t seed = 1;
  bool fresh = false;
  bool json = false;
  bool verbose = false;
  std::string perLevel;  // a row per play: .csv or .jsonl
  std::string player = "bot";
  std::string seeds;              // a sweep: A..B
  int jobs = 0;                   // workers at once in a sweep; 0: one a core
  std::string compare;            // a second assets folder for the sweep
  std::string report;             // the sweep's page
  std::optional<float> aimSkill;  // from --player aim:SKILL
};

// "bot", or "aim:SKILL" with SKILL from 0 to 1.
std::optional<std::string> ParsePlayer(SimOptions& sim) {
  if (sim.player == "bot") return std::nullopt;
  const std::string prefix = "aim:";
  if (sim.player.rfind(prefix, 0) == 0) {
    if (auto skill = Tarsk::field_text::Parse<float>(sim.player.substr(prefix.size()));
        skill && *skill >= 0.0f && *skill <= 1.0f) {
      sim.aimSkill = *skill;
      return std::nullopt;
    }
  }
  return "--player: expected bot or aim:SKILL with SKILL from 0 to 1, got '" + sim.player + "'";
}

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
  std::unique_ptr<skarrow::sim::PlayLog> rows;
  if (!sim.perLevel.empty()) {
    rows = std::make_unique<skarrow::sim::PlayLog>(sim.perLevel);
    if (!rows->ok()) return Fail("--per-level " + sim.perLevel + ": cannot be written");
  }
  skarrow::sim::SimRunner::Options options;
  options.levels = sim.levels;
  options.aimSkill = sim.aimSkill;
  if (rows) options.onPlay = [&rows](const skarrow::sim::PlayRecord& row) { rows->Write(row); };
  options.seed = sim.seed;
  options.stop = &g_StopSim;
  options.onLevel = [&](const skarrow::sim::SimSummary& s) {
    const auto now = std::chrono::steady_clock::now();
    if (!showProgress || (now - lastShown < std::chrono::milliseconds(200) && s.levelsPlayed < s.levelsAsked))
      return;
    lastShown = now;
    std::fprintf(stderr, "\r%s\033[K", s.ProgressLine().c_str());
    std::fflush(stderr);
  };
  options.onFirstSaveFailure = [](const std::string& why) {
    Fail("a save failed, progress is not being kept: " + why, 1);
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
  if (summary.savesFailed > 0)
    return Fail(
        std::to_string(summary.savesFailed) + " saves failed; the disk holds only what was saved before", 1);
  return summary.stoppedBecause.empty() ? 0 : 130;
}

// The arguments a sweep's workers take from this command line (each worker adds its own seed,
// levels, save and rows).
std::vector<std::string> WorkerArguments(const CommonOptions& common, const SimOptions& sim,
                                         const std::string& assets) {
  std::vector<std::string> args = {"--player", sim.player, "--quiet"};
  if (!assets.empty()) args.insert(args.end(), {"--assets", assets});
  if (!common.settingsFile.empty()) args.insert(args.end(), {"--settings", common.settingsFile});
  args.insert(args.end(), {"--env", common.setup.environment});
  if (!common.setFile.empty()) args.insert(args.end(), {"--set-file", common.setFile});
  for (const std::string& s : common.sets) args.insert(args.end(), {"--set", s});
  return args;
}

// One game per seed in worker processes, then the table by level band (two with --compare),
// as text or JSON, and the page with --report.
int RunSweep(const CommonOptions& common, const SimOptions& sim) {
  skarrow::sim::SweepOptions sweep;
  if (!skarrow::sim::ParseSeedRange(sim.seeds, sweep.firstSeed, sweep.lastSeed))
    return Fail("--seeds: expected A..B with 0 <= A <= B (at most 100000 seeds), got '" + sim.seeds + "'");
  Tarsk::RunStateSwitches switches;
  if (auto error = ReadSwitches(common, switches)) return Fail(*error);
  if (!sim.perLevel.empty())
    return Fail("--per-level takes a single game; a sweep reads its games' rows itself");
  if (!sim.compare.empty()) {
    auto other = skarrow::scene::LoadGameContent(std::filesystem::path(sim.compare) / "config");
    if (!other.ok()) return Fail("--compare: " + other.error());
  }
  std::string chartJs;
  if (!sim.report.empty() && (chartJs = skarrow::sim::FindChartJs()).empty())
    return Fail(
        "--report: Chart.js is not installed (Debian's libjs-chart.js; scripts/setup.sh installs it)");

  char pattern[] = "/tmp/skarrow-sweep-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) return Fail("cannot make a folder for the sweep's workers", 1);
  const std::filesystem::path work = made;
  sweep.levels = sim.levels;
  sweep.jobs = sim.jobs > 0 ? sim.jobs : static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
  const bool showProgress = !common.quiet && isatty(STDERR_FILENO);

  std::vector<std::pair<std::string, skarrow::sim::BandTable>> tables;
  int status = 0;
  std::vector<std::pair<std::string, std::string>> runs = {{"A", common.assetsDir}};
  if (!sim.compare.empty()) runs.push_back({"B", sim.compare});
  for (const auto& [name, assets] : runs) {
    sweep.workFolder = (work / name).string();
    std::filesystem::create_directories(sweep.workFolder);
    sweep.arguments = WorkerArguments(common, sim, assets);
    sweep.progress = [&, label = name](int done, int all) {
      if (showProgress) std::fprintf(stderr, "\rsweep %s: %d of %d games\033[K", label.c_str(), done, all);
    };
    const auto games = skarrow::sim::RunSweep(sweep);
    if (showProgress) std::fprintf(stderr, "\n");
    std::vector<std::vector<skarrow::sim::PlayRecord>> rows;
    for (const auto& game : games) {
      if (game.status != 0) {
        std::fprintf(stderr, "skarrow: the game of seed %u stopped with status %d: %s\n", game.seed,
                     game.status, game.summary.c_str());
        status = 1;
      }
      rows.push_back(game.rows);
    }
    const std::string title = (assets.empty() ? std::string("shipped assets") : assets) + ", " + sim.player +
                              ", seeds " + sim.seeds;
    tables.push_back({title, skarrow::sim::BandTable::From(rows)});
  }
  std::filesystem::remove_all(work);

  if (sim.json) {
    std::string out = "{\"a\":" + tables[0].second.ToJson();
    if (tables.size() > 1) out += ",\"b\":" + tables[1].second.ToJson();
    std::printf("%s}\n", out.c_str());
  } else if (tables.size() > 1) {
    std::printf("%s", skarrow::sim::BandTable::SideBySide(tables[0].second, tables[0].first, tables[1].second,
                                                          tables[1].first)
                          .c_str());
  } else {
    std::printf("%s", tables[0].second.ToText(tables[0].first).c_str());
  }
  std::fflush(stdout);
  if (!sim.report.empty()) {
    if (auto error = skarrow::sim::WriteHtmlReport(sim.report, tables, chartJs)) return Fail(*error, 1);
    if (!common.quiet) std::fprintf(stderr, "skarrow: wrote %s\n", sim.report.c_str());
  }
  return status;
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
  bool listSwitches = false;
  app.add_flag("--list-switches", listSwitches,
               "List the run state's switches (for --set) with their types and defaults");

  CommonOptions playCommon, headlessCommon;
  PlayOptions play;
  CLI::App* playCmd = app.add_subcommand("play", "Play in a window (the default)");
  playCommon.AddTo(*playCmd);
  playCmd->add_option("--size", play.size, "Window size in pixels, WxH (default 540x960)");
  auto* shotOpt =
      playCmd->add_option("--screenshot", play.screenshot, "Write a PNG of the window to FILE and quit");
  playCmd->add_option("--after-frames", play.afterFrames, "Frames to run before the screenshot (default 30)")
      ->check(kNumber)
      ->check(kDecimal)
      ->check(CLI::Range(1, 1'000'000))
      ->needs(shotOpt);
  // Scripted runs step by real frames; a moment of game time is the same in every run.
  playCmd
      ->add_option("--after-seconds", play.afterSeconds,
                   "Game seconds to run before the screenshot (instead of frames)")
      ->check(kNumber)
      ->check(FiniteRange(0.001, 1'000'000.0))
      ->needs(shotOpt);
  playCmd
      ->add_option(
          "--screenshot-on", play.screenshotOn,
          "Take the screenshot at a moment of the game: game-over, card-offer, hidden-cards, collection, "
          "ship-progress")
      ->check(CLI::IsMember({"game-over", "card-offer", "hidden-cards", "collection", "ship-progress"}))
      ->needs(shotOpt);
  playCmd->add_option("--script", play.script, "Replay the timed pointer actions of FILE");
  playCmd->add_flag("--autoplay", play.autoplay, "Let the bot play");
  playCmd->add_flag("--no-consent", play.noConsent,
                    "Skip the privacy consent screen a first start shows (for tests and demos)");
  playCmd->add_option("--speed", play.speed, "Run game time this many times as fast (0.1 to 8)")
      ->check(kNumber)
      ->check(FiniteRange(0.1, 8.0));
  playCmd->add_option("--frames", play.frames, "Quit after this many frames (default: run until closed)")
      ->check(kNumber)
      ->check(kDecimal)
      ->check(CLI::Range(0, 100'000'000));
  playCmd->add_flag("--no-vsync", play.noVsync, "Draw as fast as possible");
  playCmd->add_flag("--fixed-step", play.fixedStep,
                    "Step game time by 1/60 s a frame instead of the real clock");
  playCmd->add_option("--seed", play.seed, "Seed the game's random numbers (default: from the clock)")
      ->check(kNumber)
      ->check(kDecimal);
  // A stand-in battle for trying the renderer; for tests and benchmarks, not players.
  playCmd->add_flag("--demo-scene", play.demoScene)->group("");
  playCmd->add_flag("--demo-ads", play.demoAds)->group("");

  int frames = 600;
  CLI::App* headlessCmd = app.add_subcommand("headless", "Run the game on a virtual clock with no window");
  headlessCommon.AddTo(*headlessCmd);
  headlessCmd->add_option("--frames", frames, "Frames to run on the virtual clock (60 per second)")
      ->check(kNumber)
      ->check(kDecimal)
      ->check(CLI::Range(0, 10'000'000));
  std::optional<std::uint32_t> headlessSeed;
  headlessCmd->add_option("--seed", headlessSeed, "Seed the game's random numbers (default: from the clock)")
      ->check(kNumber)
      ->check(kDecimal);

  CommonOptions simCommon;
  SimOptions sim;
  CLI::App* simCmd = app.add_subcommand("sim", "The bot plays levels headless, as fast as the CPU allows");
  simCommon.AddTo(*simCmd);
  simCmd->add_option("--levels", sim.levels, "Levels to play (default 100)")
      ->check(kNumber)
      ->check(kDecimal)
      ->check(CLI::Range(1, 10'000'000));
  simCmd->add_option("--seed", sim.seed, "Seed of every random draw (default 1)")
      ->check(kNumber)
      ->check(kDecimal);
  simCmd->add_flag("--fresh", sim.fresh, "Start from a new player (the save in the data folder is wiped)");
  simCmd->add_flag("--json", sim.json, "Print the summary as one JSON object");
  simCmd->add_flag("--verbose", sim.verbose, "Show the game's log while it plays");
  simCmd->add_option("--per-level", sim.perLevel, "Write a row per play to FILE (.csv or .jsonl)");
  simCmd->add_option("--seeds", sim.seeds,
                     "A sweep: one game per seed A..B from a new player, in worker processes");
  simCmd->add_option("--jobs", sim.jobs, "Workers at once in a sweep (default: one a core)")
      ->check(kNumber)
      ->check(kDecimal)
      ->check(CLI::Range(1, 256));
  simCmd->add_option("--compare", sim.compare,
                     "A sweep also on this second assets folder, shown side by side");
  simCmd->add_option("--report", sim.report, "A sweep's page with charts, FILE.html");
  simCmd->add_option("--player", sim.player,
                     "Who plays: bot (the default) or aim:SKILL, aiming with SKILL from 0 to 1");

  // No command, or options straight away: play.
  std::vector<char*> args(argv, argv + argc);
  static char playWord[] = "play";
  const std::string first = argc > 1 ? argv[1] : "";
  if (argc == 1 || (first[0] == '-' && first != "-h" && first != "--help" && first != "--list-switches" &&
                    first != "--version"))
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

  if (listSwitches) {
    std::printf("%s", Tarsk::RunStateSwitches::Describe().c_str());
    return 0;
  }

  std::optional<skarrow::scene::GameContent> content;
  if (headlessCmd->parsed()) {
    if (auto status = StartUp(headlessCommon, content, false)) return *status;
    const int status = RunHeadless(*content, frames, headlessSeed, headlessCommon.quiet);
    if (!FlushStore() && status == 0) return 1;
    return status;
  }

  if (simCmd->parsed()) {
    if (auto error = ParsePlayer(sim)) return Fail(*error);
    if (!sim.seeds.empty()) return RunSweep(simCommon, sim);
    if (!sim.compare.empty() || !sim.report.empty() || sim.jobs > 0)
      return Fail("--compare, --report and --jobs belong to a sweep: give --seeds A..B");
    if (!sim.perLevel.empty())
      if (auto error = skarrow::sim::PlayLog::CheckName(sim.perLevel)) return Fail(*error);
    if (auto status = StartUp(simCommon, content, false)) return *status;
    const int status = RunSim(*content, sim, simCommon.quiet);
    if (!FlushStore() && status == 0) return 1;
    return status;
  }

  if (!ParseSize(play))
    return Fail("--size: expected WxH in pixels from 120 to 8192, e.g. 540x960; got '" + play.size + "'");
  std::optional<engine::PointerScript> script;
  if (!play.script.empty()) {
    auto loaded = engine::PointerScript::Load(play.script);
    if (auto* error = std::get_if<std::string>(&loaded)) return Fail("--script: " + *error);
    script = std::get<engine::PointerScript>(std::move(loaded));
    if (auto outside = script->CheckInside(play.width, play.height)) return Fail("--script: " + *outside);
  }
  if (!play.screenshot.empty()) {
    // A picture is written where asked, never into a folder made for it by mistake.
    const std::filesystem::path folder = std::filesystem::absolute(play.screenshot).parent_path();
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::status(folder, ec)))
      return Fail("--screenshot: the folder " + folder.string() + " does not exist");
  }
  if (auto status = StartUp(playCommon, content, true)) return *status;
  const int status = RunWindow(*content, play, playCommon.quiet, std::move(script));
  // Playing in memory was announced at the start; only a store that should have saved fails here.
  if (g_StoreProblem.empty() && !FlushStore() && status == 0) return 1;
  return status;
}
