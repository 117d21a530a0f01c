// The window's render loop on the game itself at 540x960, with the bot playing so that the
// battle runs (volleys, hits, sinkings, the screens between levels). Run it under xvfb-run
// without a screen; without any display it says so and exits 0.
//
// BM_GameBattleFrames: 3600 frames after 120 to warm up, game time stepped by 1/60 s a frame;
//   each a whole frame of the window (events, tick, 3D and 2D passes, glFinish, swap). The
//   frames are split by what the game is doing: `battle_*` from a level's first turn until its
//   game over (aiming, volleys, hits, sinkings), `setup_*` the rest (the game-over screen, the
//   next level's loading and set-up). Each has `frames`, then `ms`, `game_allocs` and
//   `driver_allocs` as mean, median, p90 and max: the game's own allocations apart from the
//   GL driver's and SDL's, told by the code that asked (bench/alloc_counter.hpp). `levels` is
//   the number of levels that ended.
// BM_GameStartToFirstFrame: from nothing to the game's first finished frame, in the steps of
//   the program's window start (`start_to_frame_ms`; the time column also takes in the
//   teardown): `content_ms` the configuration, `open_ms` the display check, the window and
//   its GL context, `attach_ms` the renderers (shaders, the font and its atlas), `audio_ms`
//   the clips and the sound device, `scene_ms` the whole scene, `first_frame_ms` its first
//   draw.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/security_preferences.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/event_receivers.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/mixer_audio.hpp"
#include "platform/backend/sdl_backend.hpp"
#include "platform/log/log.hpp"
#include "platform/render/window_renderer.hpp"
#include "platform/store/memory_preference_store.hpp"
#include "scene/game_scene.hpp"
#include "scene/game_start.hpp"
#include "window_bench.hpp"

namespace {

using GP = Tarsk::EventList::GamePlay;

// Tells whether a level's battle is under way: from its first turn to its game over.
class BattlePhase : public Tarsk::BaseController, public Tarsk::IController, public Tarsk::IEventListener {
  ENGINE_COMPONENT(BattlePhase)

 public:
  bool inBattle = false;
  int levelsEnded = 0;

  bool IsActive() override { return BaseController::IsActive(); }
  void LocateController() override {}
  void OnEventRaise(std::string_view gameEvent, const Tarsk::EventParam&) override {
    if (gameEvent == GP::START_NEW_TURN) {
      inBattle = true;
    } else if (gameEvent == GP::GAMEOVER) {
      inBattle = false;
      ++levelsEnded;
    } else if (gameEvent == GP::NEW_GAME) {
      inBattle = false;
    }
  }
};

// A window with the game in it, on a fresh in-memory save; the bot at the controls. It is
// made in the steps the program's window start takes, each timed.
struct GameWindow {
  engine::SdlBackend backend;
  engine::WindowRenderer renderer;
  std::shared_ptr<engine::MixerAudio> mixer;
  BattlePhase* phase = nullptr;
  std::string error;
  double openMs = 0.0, attachMs = 0.0, audioMs = 0.0, contentMs = 0.0, sceneMs = 0.0;

  GameWindow() : backend(Options()) {
    engine::Log::SetConsoleEcho(false);
    skarrow::scene::ResetGameRegistries();
    engine::PreferenceStore::SetCurrent(std::make_shared<engine::MemoryPreferenceStore>());
    Tarsk::SecurityPreferences::Initialise(std::vector<unsigned char>(16, 5), "bench key phrase",
                                           "bench data phrase");
    auto t0 = bench::Clock::now();
    auto loaded = skarrow::scene::LoadGameContent(SKARROW_ASSETS "/config");
    if (!loaded.ok()) throw std::runtime_error(loaded.error());
    contentMs = bench::MillisecondsSince(t0);
    t0 = bench::Clock::now();
    std::string why;
    if (!engine::SdlBackend::DisplayAvailable(&why)) {
      error = why;
      return;
    }
    if (auto e = backend.Open()) {
      error = *e;
      return;
    }
    openMs = bench::MillisecondsSince(t0);
    t0 = bench::Clock::now();
    if (auto e = renderer.Attach(backend)) {
      error = *e;
      return;
    }
    attachMs = bench::MillisecondsSince(t0);
    t0 = bench::Clock::now();
    engine::Audio::Prepare();
    mixer = std::make_shared<engine::MixerAudio>();
    if (!mixer->Open()) engine::Audio::SetOutput(mixer);  // no device: the game plays silent
    audioMs = bench::MillisecondsSince(t0);
    t0 = bench::Clock::now();
    skarrow::scene::GameStartOptions start;
    start.seed = 1;
    start.autoPlay = true;
    start.extend = [this](engine::Scene& scene, engine::GameObject& events) {
      phase = scene.CreateGameObject("BattlePhase", events.transform())->AddComponent<BattlePhase>();
    };
    skarrow::scene::StartGame(backend, loaded.value(), std::move(start));
    sceneMs = bench::MillisecondsSince(t0);
  }
  ~GameWindow() {
    backend.engine().Quit();
    engine::Audio::SetOutput(nullptr);
    skarrow::scene::ResetGameRegistries();
  }
  static engine::SdlBackend::Options Options() {
    engine::SdlBackend::Options o;
    o.width = 540;
    o.height = 960;
    o.vsync = false;  // measure the work, not the display's refresh
    o.fixedStep = 1.0f / 60.0f;
    o.title = "Skarrow bench";
    return o;
  }
  bool Frame() { return bench::FinishedFrame(backend); }
  bool inBattle() const { return phase && phase->inBattle; }
};

void BM_GameBattleFrames(benchmark::State& state) {
  GameWindow window;
  if (!window.error.empty()) return state.SkipWithError(window.error.c_str());
  for (int i = 0; i < 120; ++i) window.Frame();

  constexpr int kFrames = 3600;
  std::vector<bench::FrameSample> battle, setup;
  battle.reserve(kFrames);
  setup.reserve(kFrames);
  const int levelsBefore = window.phase ? window.phase->levelsEnded : 0;
  bench::CountAllocationOrigins(true);
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i) {
      const bool before = window.inBattle();
      const bench::FrameSample s = bench::MeasureFrame([&] { window.Frame(); });
      // A frame that starts or ends a battle belongs to the set-up around it.
      (before && window.inBattle() ? battle : setup).push_back(s);
    }
  }
  bench::CountAllocationOrigins(false);
  bench::ReportFrames(state, "battle_", battle);
  bench::ReportFrames(state, "setup_", setup);
  state.counters["levels"] = (window.phase ? window.phase->levelsEnded : 0) - levelsBefore;
}
BENCHMARK(BM_GameBattleFrames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameStartToFirstFrame(benchmark::State& state) {
  double total = 0.0, open = 0.0, attach = 0.0, audio = 0.0, content = 0.0, scene = 0.0, first = 0.0;
  for (auto _ : state) {
    const auto start = bench::Clock::now();
    GameWindow window;
    if (!window.error.empty()) return state.SkipWithError(window.error.c_str());
    const auto t0 = bench::Clock::now();
    window.Frame();
    first = bench::MillisecondsSince(t0);
    total = bench::MillisecondsSince(start);
    open = window.openMs;
    attach = window.attachMs;
    audio = window.audioMs;
    content = window.contentMs;
    scene = window.sceneMs;
  }
  state.counters["start_to_frame_ms"] = total;
  state.counters["open_ms"] = open;
  state.counters["attach_ms"] = attach;
  state.counters["audio_ms"] = audio;
  state.counters["content_ms"] = content;
  state.counters["scene_ms"] = scene;
  state.counters["first_frame_ms"] = first;
}
BENCHMARK(BM_GameStartToFirstFrame)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::RunWithDisplay(argc, argv, "bench_game_render"); }
