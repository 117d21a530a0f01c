// A whole level of the real game played headless by the scripted aimer, and the heap
// allocations of the frames of a running battle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "alloc_counter.hpp"
#include "data/config/design_config.hpp"
#include "data/config/game_config.hpp"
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

// One level played to its end, so the pools have what a battle needs; then the next level's
// battle is begun.
void PlayWarmUpLevel(harness::GameHarness& game) {
  harness::ScriptedAimer aimer(game, 0.0f);
  aimer.PlayLevel();
  game.screen().CollectGold();
  game.StepUntil([&] { return game.Count(GP::CAMERA_NEW_GAME) >= game.Count(GP::NEW_GAME); }, 10.0f);
  game.screen().TapToPlay();
}

// Frames of a battle in progress (aiming, volleys in flight, enemies firing), after one
// warm-up level has filled the pools; the ally's aiming is not timed.
void BM_BattleFrame(benchmark::State& state) {
  harness::GameHarness game(Quiet());
  PlayWarmUpLevel(game);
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

// Whether a cannonball of any ship is on its way.
bool ShotInFlight(const harness::GameHarness& game) {
  const Tarsk::GamePlayGroup& group = game.group();
  if (const Tarsk::Ship* ally = group.ally.Get(); ally && ally->bulletsInFlight() > 0) return true;
  for (const auto& e : group.listEnemy)
    if (e && e->bulletsInFlight() > 0) return true;
  return false;
}

// Times and counts the allocations of every stepped frame, sorted by whether a shot was in
// flight at its start or its end.
class FrameSorter : public harness::GameHarness::FrameProbe {
 public:
  struct Kind {
    std::int64_t frames = 0;
    double seconds = 0.0;
    std::size_t allocations = 0;
  };
  // `sites`: keep the call stacks of the allocations in frames without a shot.
  FrameSorter(harness::GameHarness& game, bool sites) : m_Game(game), m_Sites(sites) {}
  void BeforeFrame() override {
    m_ShotBefore = ShotInFlight(m_Game);
    if (m_Sites) {
      m_SitesBefore = bench::AllocationSitesKept();
      bench::KeepAllocationSites(!m_ShotBefore);
    }
    m_Allocations = bench::AllocationCount();
    m_Start = std::chrono::steady_clock::now();
  }
  void AfterFrame() override {
    const auto end = std::chrono::steady_clock::now();
    const std::size_t allocations = bench::AllocationCount() - m_Allocations;
    if (m_Sites) bench::KeepAllocationSites(false);
    Kind& kind = (m_ShotBefore || ShotInFlight(m_Game)) ? shot : noShot;
    if (m_Sites && &kind == &shot) bench::ForgetAllocationSitesFrom(m_SitesBefore);
    kind.frames += 1;
    kind.seconds += std::chrono::duration<double>(end - m_Start).count();
    kind.allocations += allocations;
  }
  Kind shot;
  Kind noShot;

 private:
  harness::GameHarness& m_Game;
  bool m_Sites = false;
  std::size_t m_SitesBefore = 0;
  bool m_ShotBefore = false;
  std::size_t m_Allocations = 0;
  std::chrono::steady_clock::time_point m_Start;
};

// The battle's frames of one kind, the aiming ones included: the scripted aimer plays
// turns that miss against an ally that cannot sink, so the battle goes on, and every frame
// it steps is sorted and measured.
// An iteration is one measured frame of the kind.
void BattleFrames(benchmark::State& state, bool withShot) {
  harness::GameHarness::Options options = Quiet();
  options.configure = [](skarrow::scene::GameContent& c) {
    for (Tarsk::DesignConfig* d :
         {&c.config->design, &c.config->design1, &c.config->design2, &c.config->design3})
      d->allyHitPoint.baseValue = 1.0e7f;  // the ally outlasts every volley: the battle goes on
  };
  harness::GameHarness game(options);
  PlayWarmUpLevel(game);
  harness::ScriptedAimer wide(game, glm::vec2(0.0f, -45.0f));
  // SKARROW_ALLOC_SITES=1: where the frames without a shot allocate, printed after the run.
  const bool sites = !withShot && bench::AllocationSitesAsked();
  FrameSorter sorter(game, sites);
  game.set_frameProbe(&sorter);
  FrameSorter::Kind total;
  for (;;) {
    const FrameSorter::Kind& kind = withShot ? sorter.shot : sorter.noShot;
    const FrameSorter::Kind before = kind;
    if (game.game().isGameOver) {
      state.SkipWithError("the battle ended");
      break;
    }
    if (game.ally() && game.ally()->IsCanFire())
      wide.PlayTurn();
    else
      game.StepFrame();
    const std::int64_t frames = kind.frames - before.frames;
    if (frames == 0) continue;
    if (!state.KeepRunningBatch(frames)) break;
    state.SetIterationTime(kind.seconds - before.seconds);
    total.frames += frames;
    total.allocations += kind.allocations - before.allocations;
  }
  game.set_frameProbe(nullptr);
  if (sites) bench::PrintAllocationSites(stderr);
  state.counters["allocs_per_frame"] = benchmark::Counter(
      total.frames ? static_cast<double>(total.allocations) / static_cast<double>(total.frames) : 0.0);
  const double all = static_cast<double>(sorter.shot.frames + sorter.noShot.frames);
  state.counters["share_of_frames"] = benchmark::Counter(
      all > 0.0 ? static_cast<double>((withShot ? sorter.shot : sorter.noShot).frames) / all : 0.0);
}
void BM_BattleFrameNoShot(benchmark::State& state) { BattleFrames(state, false); }
void BM_BattleFrameShot(benchmark::State& state) { BattleFrames(state, true); }
BENCHMARK(BM_BattleFrameNoShot)->UseManualTime()->Iterations(3000);
BENCHMARK(BM_BattleFrameShot)->UseManualTime()->Iterations(3000);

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
