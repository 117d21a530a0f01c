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
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "data/config/config_loader.hpp"
#include "data/game.hpp"
#include "data/security_preferences.hpp"
#include "framework/base_behaviour.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/pool.hpp"
#include "platform/anim/physics_world.hpp"
#include "platform/backend/sdl_backend.hpp"
#include "platform/log/log.hpp"
#include "platform/render/window_renderer.hpp"
#include "platform/store/memory_preference_store.hpp"
#include "scene/game_scene.hpp"

namespace {

using Clock = std::chrono::steady_clock;

skarrow::scene::GameContent Content() {
  auto loaded = Tarsk::ConfigLoader::LoadAll(SKARROW_ASSETS "/config");
  if (!loaded.ok()) throw std::runtime_error(loaded.error().Text());
  return {loaded.value().gameConfig, loaded.value().servicesConfig, loaded.value().audioConfig};
}

// A window with the game in it, on a fresh in-memory save; the bot at the controls.
struct GameWindow {
  engine::SdlBackend backend;
  engine::WindowRenderer renderer;
  std::string error;

  GameWindow() : backend(Options()) {
    engine::Log::SetConsoleEcho(false);
    Tarsk::BaseBehaviour::ClearFindCache();
    Tarsk::Controllers::Clear();
    Tarsk::Pool::Clear();
    Tarsk::EventController::ResetStatics();
    engine::PreferenceStore::SetCurrent(std::make_shared<engine::MemoryPreferenceStore>());
    Tarsk::SecurityPreferences::Initialise(std::vector<unsigned char>(16, 5), "bench key phrase", "bench data phrase");
    if (auto e = backend.Open()) {
      error = *e;
      return;
    }
    if (auto e = renderer.Attach(backend)) {
      error = *e;
      return;
    }
    engine::PhysicsWorld::Install(backend.engine());
    skarrow::scene::RegisterScenes(backend.scene(), Content());
    backend.scene().LoadSceneNow(skarrow::scene::kGameSceneIndex);
    if (Tarsk::Game* game = Tarsk::BaseController::Game()) game->isAutoPlay = true;
  }
  ~GameWindow() {
    backend.engine().Quit();
    Tarsk::Controllers::Clear();
    Tarsk::Pool::Clear();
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
  // A frame is done when the GPU is done with it.
  bool Frame() {
    backend.SetAfterRender([] { glFinish(); });
    return backend.RunFrame();
  }
};

void BM_GameBattleFrames(benchmark::State& state) {
  GameWindow window;
  if (!window.error.empty()) return state.SkipWithError(window.error.c_str());
  for (int i = 0; i < 120; ++i) window.Frame();

  constexpr int kFrames = 600;
  std::vector<double> ms;
  ms.reserve(kFrames);
  std::size_t allocations = 0;
  for (auto _ : state) {
    ms.clear();
    const std::size_t before = bench::AllocationCount();
    for (int i = 0; i < kFrames; ++i) {
      const auto t0 = Clock::now();
      window.Frame();
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    allocations = bench::AllocationCount() - before;
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
  state.counters["allocs/frame"] = static_cast<double>(allocations) / kFrames;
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

int main(int argc, char** argv) {
  std::string why;
  if (!engine::SdlBackend::DisplayAvailable(&why)) {
    std::printf("bench_game_render: skipped, no display (%s); run it under xvfb-run\n", why.c_str());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
