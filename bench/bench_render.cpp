// The window's render loop on the demo scene at 540x960 (run it under xvfb-run without a
// screen; without any display it says so and exits 0).
//
// BM_DemoSceneFrames/N: one run of 600 frames (after 60 to warm up), each a whole frame of the
//   window: events, the engine's tick, the 3D and 2D passes, glFinish and the swap, with N
//   labels on world objects over the scene (each costs a depth read a frame: /0 against /16
//   is their price). Counters: `median_ms`, `p95_ms` per frame, `allocs/frame` (global
//   operator new calls, once warm).
// BM_StartToFirstFrame: from nothing to the first finished frame: the window and its GL
//   context, shaders, the font atlas, the demo scene and its first draw.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "platform/backend/sdl_backend.hpp"
#include "platform/render/demo_scene.hpp"
#include "platform/render/window_renderer.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace {

using Clock = std::chrono::steady_clock;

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
    holder->transform()->set_position({-24.0f + 3.0f * static_cast<float>(i), 2.0f + static_cast<float>(i % 4), 20.0f + 4.0f * static_cast<float>(i)});
    engine::GameObject* label = scene.CreateGameObject("Label", holder->transform());
    label->AddComponent<engine::RectTransform>()->sizeDelta = {120.0f, 34.0f};
    auto* text = label->AddComponent<engine::Text>();
    text->text = "120";
    text->fontSize = 30.0f;
  }
}

// A frame is done when the GPU is done with it.
bool FinishedFrame(engine::SdlBackend& backend) {
  backend.SetAfterRender([] { glFinish(); });
  return backend.RunFrame();
}

void BM_DemoSceneFrames(benchmark::State& state) {
  engine::SdlBackend backend(PhoneWindow());
  engine::WindowRenderer renderer;
  if (auto e = backend.Open()) return state.SkipWithError(e->c_str());
  if (auto e = renderer.Attach(backend)) return state.SkipWithError(e->c_str());
  engine::DemoScene::Build(backend.scene());
  AddWorldLabels(backend.scene(), static_cast<int>(state.range(0)));
  for (int i = 0; i < 60; ++i) FinishedFrame(backend);

  constexpr int kFrames = 600;
  std::vector<double> ms;
  ms.reserve(kFrames);
  std::size_t allocations = 0;
  for (auto _ : state) {
    ms.clear();
    const std::size_t before = bench::AllocationCount();
    for (int i = 0; i < kFrames; ++i) {
      const auto t0 = Clock::now();
      FinishedFrame(backend);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    allocations = bench::AllocationCount() - before;
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
  state.counters["allocs/frame"] = static_cast<double>(allocations) / kFrames;
}
BENCHMARK(BM_DemoSceneFrames)->Arg(0)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    engine::SdlBackend backend(PhoneWindow());
    engine::WindowRenderer renderer;
    if (auto e = backend.Open()) return state.SkipWithError(e->c_str());
    if (auto e = renderer.Attach(backend)) return state.SkipWithError(e->c_str());
    engine::DemoScene::Build(backend.scene());
    FinishedFrame(backend);
    backend.engine().Quit();
  }
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  std::string why;
  if (!engine::SdlBackend::DisplayAvailable(&why)) {
    std::printf("bench_render: skipped, no display (%s); run it under xvfb-run\n", why.c_str());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
