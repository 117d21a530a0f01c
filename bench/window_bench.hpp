#pragma once

// What the window benchmarks share: a finished frame, the frame-time counters, and a main
// that skips when there is no display.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "platform/backend/sdl_backend.hpp"

namespace bench {

// A frame is done when the GPU is done with it.
inline bool FinishedFrame(engine::SdlBackend& backend) {
  backend.SetAfterRender([] { glFinish(); });
  return backend.RunFrame();
}

// Times `frames` calls of `frame` in each iteration; sets `median_ms`, `p95_ms` and
// `allocs/frame` (global operator new calls) from the last one.
inline void MeasureFrames(benchmark::State& state, int frames, const std::function<void()>& frame) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> ms;
  std::vector<std::size_t> perFrame;
  ms.reserve(static_cast<size_t>(frames));
  perFrame.reserve(static_cast<size_t>(frames));
  std::size_t allocations = 0;
  for (auto _ : state) {
    ms.clear();
    perFrame.clear();
    const std::size_t before = AllocationCount();
    for (int i = 0; i < frames; ++i) {
      const auto t0 = Clock::now();
      const std::size_t frameBefore = AllocationCount();
      frame();
      perFrame.push_back(AllocationCount() - frameBefore);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    allocations = AllocationCount() - before;
  }
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
  state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
  // The mean takes in the levels' set-up and end; the median is a frame of the battle.
  std::sort(perFrame.begin(), perFrame.end());
  state.counters["allocs_median"] = static_cast<double>(perFrame[perFrame.size() / 2]);
  state.counters["allocs_p90"] = static_cast<double>(perFrame[perFrame.size() * 90 / 100]);
}

// The benchmarks' main: without any display it says so and exits 0.
inline int RunWithDisplay(int argc, char** argv, const char* name) {
  std::string why;
  if (!engine::SdlBackend::DisplayAvailable(&why)) {
    std::printf("%s: skipped, no display (%s); run it under xvfb-run\n", name, why.c_str());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
