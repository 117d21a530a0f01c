// The window's render loop on the game itself at 540x960, with the bot playing so that the
// battle runs (volleys, hits, sinkings, the screens between levels). Run it under xvfb-run
// without a screen; without any display it says so and exits 0.
//
// BM_GameBattleFrames: 600 frames after 120 to warm up, game time stepped by 1/60 s a frame;
//   each a whole frame of the window (events, tick, 3D and 2D passes, glFinish, swap).
//   Counters: `median_ms`, `p95_ms` per frame, `allocs/frame` (global operator new calls).
// BM_GameStartToFirstFrame: from nothing to the game's first finished frame: the window and
//   its GL context, the configuration, the whole scene and its first draw.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/game.hpp"
#include "data/security_preferences.hpp"
#include "framework/base_controller.hpp"
#include "platform/backend/sdl_backend.hpp"
#include "platform/log/log.hpp"
#include "platform/render/window_renderer.hpp"
#include "platform/store/memory_preference_store.hpp"
#include "scene/game_scene.hpp"
#include "scene/game_start.hpp"
#include "window_bench.hpp"

namespace {

skarrow::scene::GameContent Content() {
  auto loaded = skarrow::scene::LoadGameContent(SKARROW_ASSETS "/config");
  if (!loaded.ok()) throw std::runtime_error(loaded.error());
  return std::move(loaded).value();
}

// A window with the game in it, on a fresh in-memory save; the bot at the controls.
struct GameWindow {
  engine::SdlBackend backend;
  engine::WindowRenderer renderer;
  std::string error;

  GameWindow() : backend(Options()) {
    engine::Log::SetConsoleEcho(false);
    skarrow::scene::ResetGameRegistries();
    engine::PreferenceStore::SetCurrent(std::make_shared<engine::MemoryPreferenceStore>());
    Tarsk::SecurityPreferences::Initialise(std::vector<unsigned char>(16, 5), "bench key phrase",
                                           "bench data phrase");
    if (auto e = backend.Open()) {
      error = *e;
      return;
    }
    if (auto e = renderer.Attach(backend)) {
      error = *e;
      return;
    }
    skarrow::scene::GameStartOptions start;
    start.seed = 1;
    start.autoPlay = true;
    skarrow::scene::StartGame(backend, Content(), std::move(start));
  }
  ~GameWindow() {
    backend.engine().Quit();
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
};

void BM_GameBattleFrames(benchmark::State& state) {
  GameWindow window;
  if (!window.error.empty()) return state.SkipWithError(window.error.c_str());
  for (int i = 0; i < 120; ++i) window.Frame();

  bench::MeasureFrames(state, 600, [&] { window.Frame(); });
}
BENCHMARK(BM_GameBattleFrames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameStartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    GameWindow window;
    if (!window.error.empty()) return state.SkipWithError(window.error.c_str());
    window.Frame();
  }
}
BENCHMARK(BM_GameStartToFirstFrame)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::RunWithDisplay(argc, argv, "bench_game_render"); }
