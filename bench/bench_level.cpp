// A whole level of the real game played headless by the scripted aimer, and the heap
// allocations of the frames of a running battle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "alloc_counter.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "harness/screen_controls.hpp"
#include "harness/scripted_aimer.hpp"

namespace {

using GP = Tarsk::EventList::GamePlay;

harness::GameHarness::Options Quiet() {
  harness::GameHarness::Options o;
  o.record = false;
  return o;
}

// One level per iteration, from tap-to-play to the next level's start view; the boot is not timed.
void BM_FullLevel(benchmark::State& state) {
  harness::GameHarness game(Quiet());
  harness::ScriptedAimer aimer(game, 0.0f);
  double simulated = 0.0;
  int won = 0;
  for (auto _ : state) {
    const double start = game.now();
    const auto result = aimer.PlayLevel();
    if (!result) {
      state.SkipWithError("a level did not end");
      break;
    }
    won += *result ? 1 : 0;
    game.screen().CollectGold();
    game.StepUntil(
        [&] {
          return game.Count(GP::CAMERA_NEW_GAME) >= game.Count(GP::NEW_GAME) && !game.game().isGameOver;
        },
        10.0f);
    simulated += game.now() - start;
  }
  state.counters["game_s_per_level"] =
      benchmark::Counter(simulated / static_cast<double>(state.iterations()));
  state.counters["game_s_per_cpu_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["won"] = won;
}
BENCHMARK(BM_FullLevel)->Unit(benchmark::kMillisecond)->Iterations(20);

// Frames of a battle in progress (aiming, volleys in flight, enemies firing), after one
// warm-up level has filled the pools.
void BM_BattleFrame(benchmark::State& state) {
  harness::GameHarness game(Quiet());
  harness::ScriptedAimer aimer(game, 0.0f);
  aimer.PlayLevel();
  game.screen().CollectGold();
  game.StepUntil([&] { return game.Count(GP::CAMERA_NEW_GAME) >= game.Count(GP::NEW_GAME); }, 10.0f);
  game.screen().TapToPlay();
  // Miss into the water so the battle goes on: the enemies keep firing back.
  harness::ScriptedAimer wide(game, glm::vec2(0.0f, -45.0f));
  wide.PlayTurn();
  std::size_t allocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const std::size_t before = bench::AllocationCount();
    game.StepFrame();
    allocations += bench::AllocationCount() - before;
    ++frames;
    if (game.ally() && game.ally()->IsCanFire()) {
      state.PauseTiming();
      wide.PlayTurn();  // the next turn, untimed
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}
BENCHMARK(BM_BattleFrame)->Iterations(3000);

// The game's start headless: the scene built (ship catalogue, boss, screen) and its first
// frame stepped, as the harness boots it.
void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto game = std::make_unique<harness::GameHarness>(Quiet());
    benchmark::DoNotOptimize(game->now());
    state.PauseTiming();  // the teardown is not the start
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
