// The bot's play as skarrow sim runs it: levels per CPU second, and the peak memory of the
// process while it plays.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "data/security_preferences.hpp"
#include "platform/log/log.hpp"
#include "platform/store/memory_preference_store.hpp"
#include "scene/game_start.hpp"
#include "sim/sim_runner.hpp"

namespace {

// Throws with the loader's message when the configuration cannot be read, so a run never starts on
// missing content. The asset folder is a string literal macro, joined to "/config" at compile
// time.
skarrow::scene::GameContent Content() {
  auto loaded = skarrow::scene::LoadGameContent(SKARROW_ASSETS "/config");
  if (!loaded.ok()) throw std::runtime_error(loaded.error());
  return std::move(loaded).value();
}

// The figure is a high-water mark for the whole process: it never falls, and it includes loading
// the content. 2048 kilobytes come out as 2.
double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Each iteration: a new player plays `levels` levels from the first (the boot included).
void BM_BotLevels(benchmark::State& state) {
  engine::Log::SetConsoleEcho(false);
  Tarsk::SecurityPreferences::Initialise(std::vector<unsigned char>(16, 5), "bench key phrase",
                                         "bench data phrase");
  // Loaded once ahead of the loop and shared by all iterations, so reading the configuration is
  // not timed.
  const skarrow::scene::GameContent content = Content();
  const int levels = static_cast<int>(state.range(0));
  int played = 0, won = 0;
  double gameSeconds = 0.0;
  for (auto _ : state) {
    // A fresh in-memory store for each iteration keeps one player's progress from reaching the
    // next.
    engine::PreferenceStore::SetCurrent(std::make_shared<engine::MemoryPreferenceStore>());
    skarrow::sim::SimRunner::Options options;
    options.levels = levels;
    options.seed = 1;
    const skarrow::sim::SimSummary summary = skarrow::sim::SimRunner(content, options).Run();
    // A non-empty reason means the run stopped early. Its levels are left out of the totals, and
    // the loop must be left explicitly after SkipWithError.
    if (!summary.stoppedBecause.empty()) {
      state.SkipWithError(summary.stoppedBecause.c_str());
      break;
    }
    played += summary.levelsPlayed;
    won += summary.won;
    gameSeconds += summary.gameSeconds;
  }
  // The rate divides by CPU time: 100 levels in 4 CPU seconds report 25.
  state.counters["levels_per_cpu_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
  state.counters["game_s_per_level"] = benchmark::Counter(played ? gameSeconds / played : 0.0);
  // The cast avoids integer division, so 80 wins in 100 levels give 0.8. With no level played the
  // share is 0.
  state.counters["won_share"] = benchmark::Counter(played ? static_cast<double>(won) / played : 0.0);
  state.counters["peak_rss_MB"] = benchmark::Counter(PeakResidentMegabytes());
}
BENCHMARK(BM_BotLevels)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
BENCHMARK_MAIN();
