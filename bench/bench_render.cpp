// The window's render loop on the demo scene at 540x960 (run it under xvfb-run without a
// screen; without any display it says so and exits 0).
//
// BM_DemoSceneFrames/N: one run of 600 frames (after 60 to warm up), each a whole frame of the
//   window: events, the engine's tick, the 3D and 2D passes, glFinish and the swap, with N
//   labels on world objects over the scene (each costs a depth read a frame: /0 against /16
//   is their price). Counters (bench/window_bench.hpp): `ms_*` per frame, `game_allocs_*`
//   the game's allocations and `driver_allocs_*` the GL driver's and SDL's, once warm.
// BM_StartToFirstFrame: from nothing to the first finished frame: the window and its GL
//   context, shaders, the font atlas, the demo scene and its first draw.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/backend/sdl_backend.hpp"
#include "platform/render/demo_scene.hpp"
#include "platform/render/window_renderer.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "window_bench.hpp"

namespace {

engine::SdlBackend::Options PhoneWindow() {
  engine::SdlBackend::Options o;
  o.width = 540;
  o.height = 960;
  o.vsync = false;  // measure the work, not the display's refresh
  o.title = "Skarrow bench";
  return o;
}

// `count` HP-number-like labels on world points spread over the ships and the sea, some of
// them behind the ships.
void AddWorldLabels(engine::Scene& scene, int count) {
  for (int i = 0; i < count; ++i) {
    engine::GameObject* holder = scene.CreateGameObject("Label holder");
    holder->transform()->set_position({-24.0f + 3.0f * static_cast<float>(i),
                                       2.0f + static_cast<float>(i % 4),
                                       20.0f + 4.0f * static_cast<float>(i)});
    engine::GameObject* label = scene.CreateGameObject("Label", holder->transform());
    label->AddComponent<engine::RectTransform>()->sizeDelta = {120.0f, 34.0f};
    auto* text = label->AddComponent<engine::Text>();
    text->text = "120";
    text->fontSize = 30.0f;
  }
}

void BM_DemoSceneFrames(benchmark::State& state) {
  engine::SdlBackend backend(PhoneWindow());
  engine::WindowRenderer renderer;
  if (auto e = backend.Open()) return state.SkipWithError(e->c_str());
  if (auto e = renderer.Attach(backend)) return state.SkipWithError(e->c_str());
  engine::DemoScene::Build(backend.scene());
  AddWorldLabels(backend.scene(), static_cast<int>(state.range(0)));
  for (int i = 0; i < 60; ++i) bench::FinishedFrame(backend);
  bench::MeasureFrames(state, 600, [&] { bench::FinishedFrame(backend); });
}
BENCHMARK(BM_DemoSceneFrames)->Arg(0)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    engine::SdlBackend backend(PhoneWindow());
    engine::WindowRenderer renderer;
    if (auto e = backend.Open()) return state.SkipWithError(e->c_str());
    if (auto e = renderer.Attach(backend)) return state.SkipWithError(e->c_str());
    engine::DemoScene::Build(backend.scene());
    bench::FinishedFrame(backend);
    backend.engine().Quit();
  }
}
BENCHMARK(BM_StartToFirstFrame)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::RunWithDisplay(argc, argv, "bench_render"); }
