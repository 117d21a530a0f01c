// Tween engine throughput and allocations per frame.
//
// Counters: `per_tween` is wall time per running tween per frame; `allocs/frame` (or
// `allocs/tween`) counts global operator new calls inside the timed loop, once warm.

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "alloc_counter.hpp"
#include "platform/tween/tween_manager.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Report(benchmark::State& state, std::size_t tweensPerIteration, std::size_t allocations,
            const char* allocName) {
  state.counters["per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(tweensPerIteration),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters[allocName] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Warms the manager (every tween has started and looped), then one OnFrame per iteration,
// reporting time per tween and allocations per frame.
template <class T>
void RunFrames(benchmark::State& state, engine::TweenManager& mgr, T* values, std::size_t tweensPerFrame) {
  for (int i = 0; i < 120; ++i) mgr.OnFrame(kFrame, kFrame);
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) {
    mgr.OnFrame(kFrame, kFrame);
    benchmark::DoNotOptimize(values);
  }
  Report(state, tweensPerFrame, bench::AllocationCount() - before, "allocs/frame");
}

// N float tweens, infinite yoyo loops, default ease: one OnFrame per iteration.
void BM_FloatYoyo(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  engine::TweenManager mgr;
  std::vector<float> values(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    float* v = &values[i];
    mgr.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * static_cast<float>(i))
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  RunFrames(state, mgr, values.data(), n);
  if (mgr.ActiveCount() != static_cast<int>(n)) state.SkipWithError("tweens died");
}
BENCHMARK(BM_FloatYoyo)->Arg(1000)->Arg(10000);

// The peer, in the same run: N tweeny float tweens with the same ease and durations, stepped
// a frame at a time and turned round at each end (tweeny has no endless yoyo of its own), each
// value written where the game would read it.
void BM_PeerTweenyFloatYoyo(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<float> values(n, 0.0f);
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(n);
  for (std::size_t i = 0; i < n; ++i)
    tweens.push_back(tweeny::from(0.0f)
                         .to(1.0f)
                         .during(static_cast<std::uint32_t>(500 + i))
                         .via(tweeny::easing::quadraticOut));
  constexpr std::int32_t kFrameMs = 16;
  auto frame = [&] {
    for (std::size_t i = 0; i < n; ++i) {
      tweeny::tween<float>& t = tweens[i];
      values[i] = t.step(kFrameMs);
      const float p = t.progress();
      if (p >= 1.0f && t.direction() > 0)
        t.backward();
      else if (p <= 0.0f && t.direction() < 0)
        t.forward();
    }
  };
  for (int i = 0; i < 120; ++i) frame();
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(values.data());
  }
  Report(state, n, bench::AllocationCount() - before, "allocs/frame");
}
BENCHMARK(BM_PeerTweenyFloatYoyo)->Arg(1000)->Arg(10000);

// The floor: a plain loop writing the same eased values, with no tween machinery at all.
void BM_FloorPlainLoop(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<float> values(n, 0.0f), elapsed(n, 0.0f), duration(n);
  for (std::size_t i = 0; i < n; ++i) duration[i] = 0.5f + 0.001f * static_cast<float>(i);
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) {
      elapsed[i] += kFrame;
      if (elapsed[i] >= 2.0f * duration[i]) elapsed[i] -= 2.0f * duration[i];
      float t = elapsed[i] / duration[i];
      if (t > 1.0f) t = 2.0f - t;
      values[i] = t * (2.0f - t);
    }
    benchmark::DoNotOptimize(values.data());
  }
  Report(state, n, 0, "allocs/frame");
}
BENCHMARK(BM_FloorPlainLoop)->Arg(1000);

// Same with vec3 values and an in-out ease.
void BM_Vec3Yoyo(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  engine::TweenManager mgr;
  std::vector<glm::vec3> values(n, glm::vec3(0.0f));
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec3* v = &values[i];
    mgr.To([v] { return *v; }, [v](const glm::vec3& x) { *v = x; }, glm::vec3(1.0f, 2.0f, 3.0f),
           0.5f + 0.001f * static_cast<float>(i))
        .SetEase(engine::Ease::InOutCubic)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  RunFrames(state, mgr, values.data(), n);
}
BENCHMARK(BM_Vec3Yoyo)->Arg(1000);

// Shakes (waypoint paths), restarting loops.
void BM_Shake(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  engine::TweenManager mgr;
  std::vector<glm::vec3> values(n, glm::vec3(0.0f));
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec3* v = &values[i];
    mgr.Shake([v] { return *v; }, [v](const glm::vec3& x) { *v = x; }, 1.0f, 2.0f, 10).SetLoops(-1);
  }
  RunFrames(state, mgr, values.data(), n);
}
BENCHMARK(BM_Shake)->Arg(1000);

// Sequences of 4 tweens and 2 callbacks, looping forever: per_tween counts the sequences.
void BM_Sequences(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  engine::TweenManager mgr;
  std::vector<float> values(n * 4, 0.0f);
  int calls = 0;
  for (std::size_t i = 0; i < n; ++i) {
    engine::Sequence s = mgr.NewSequence();
    for (std::size_t k = 0; k < 4; ++k) {
      float* v = &values[i * 4 + k];
      s.Append(mgr.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.25f));
    }
    s.InsertCallback(0.3f, [&calls] { ++calls; }).AppendCallback([&calls] { ++calls; });
    s.SetLoops(-1, engine::LoopType::Yoyo);
  }
  RunFrames(state, mgr, values.data(), n);
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Sequences)->Arg(1000);

// Creating and killing tweens with small captures, once the pool is warm: per_tween is the cost
// of one create + kill (+ its share of the frame that recycles it).
void BM_CreateKill(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  engine::TweenManager mgr;
  std::vector<float> values(n, 0.0f);
  int target = 0;
  auto round = [&] {
    for (std::size_t i = 0; i < n; ++i) {
      float* v = &values[i];
      mgr.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f)
          .SetTarget(&target)
          .OnComplete([v, &target] { *v += static_cast<float>(target); });
    }
    mgr.OnFrame(kFrame, kFrame);
    mgr.Kill(&target);
    mgr.OnFrame(kFrame, kFrame);
  };
  for (int i = 0; i < 3; ++i) round();
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) round();
  const std::size_t allocations = bench::AllocationCount() - before;
  Report(state, n, allocations, "allocs/round");
}
BENCHMARK(BM_CreateKill)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
