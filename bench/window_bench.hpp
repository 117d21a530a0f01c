#pragma once

// What the window benchmarks share: a finished frame, one frame's figures, the frame-time and
// allocation counters, and a main that skips when there is no display.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <numeric>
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

using Clock = std::chrono::steady_clock;

inline double MillisecondsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// One frame's time and allocations, the game's apart from the GL driver's and SDL's
// (CountAllocationOrigins must be on).
struct FrameSample {
  double ms = 0.0;
  std::size_t game = 0;
  std::size_t driver = 0;
};

inline FrameSample MeasureFrame(const std::function<void()>& frame) {
  const std::size_t game = AllocationCount(AllocOrigin::Game);
  const std::size_t driver = AllocationCount(AllocOrigin::Driver);
  const auto t0 = Clock::now();
  frame();
  FrameSample s;
  s.ms = MillisecondsSince(t0);
  s.game = AllocationCount(AllocOrigin::Game) - game;
  s.driver = AllocationCount(AllocOrigin::Driver) - driver;
  return s;
}

// `<prefix>_mean`, `_median`, `_p90` and `_max` of the values (nothing when there are none).
inline void ReportSpread(benchmark::State& state, const std::string& prefix, std::vector<double> values) {
  if (values.empty()) return;
  std::sort(values.begin(), values.end());
  state.counters[prefix + "_mean"] =
      std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
  state.counters[prefix + "_median"] = values[values.size() / 2];
  state.counters[prefix + "_p90"] = values[values.size() * 90 / 100];
  state.counters[prefix + "_max"] = values.back();
}

// The frames' times (`ms_*`), the game's allocations (`game_allocs_*`) and the driver's and
// SDL's (`driver_allocs_*`), each as mean, median, 90th percentile and maximum, under `prefix`.
inline void ReportFrames(benchmark::State& state, const std::string& prefix,
                         const std::vector<FrameSample>& frames) {
  std::vector<double> ms, game, driver;
  for (const FrameSample& f : frames) {
    ms.push_back(f.ms);
    game.push_back(static_cast<double>(f.game));
    driver.push_back(static_cast<double>(f.driver));
  }
  state.counters[prefix + "frames"] = static_cast<double>(frames.size());
  ReportSpread(state, prefix + "ms", ms);
  ReportSpread(state, prefix + "game_allocs", game);
  ReportSpread(state, prefix + "driver_allocs", driver);
}

// Times `frames` calls of `frame` and reports them (ReportFrames) from the last iteration.
inline void MeasureFrames(benchmark::State& state, int frames, const std::function<void()>& frame) {
  std::vector<FrameSample> samples;
  samples.reserve(static_cast<size_t>(frames));
  CountAllocationOrigins(true);
  for (auto _ : state) {
    samples.clear();
    for (int i = 0; i < frames; ++i) samples.push_back(MeasureFrame(frame));
  }
  CountAllocationOrigins(false);
  ReportFrames(state, "", samples);
}

// The benchmarks' main: without any display it says so and exits 0.
inline int RunWithDisplay(int argc, char** argv, const char* name) {
  std::string why;
  if (!engine::SdlBackend::DisplayAvailable(&why)) {
    std::printf("%s: skipped, no display (%s); run it under xvfb-run\n", name, why.c_str());
    return 0;
  }
  // Each start measured makes its own connection to the display.
  engine::SdlBackend::ForgetDisplayCheck();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
