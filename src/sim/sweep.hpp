#pragma once

// A sweep: one game per seed, each from a new player, played by worker processes of this same
// program (`skarrow sim --seed S ...`) so that many run at once on a machine's cores; their
// rows are read back and put together. A game is the same whether it ran in a sweep or alone.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/play_record.hpp"

namespace skarrow::sim {

struct SweepOptions {
  std::uint32_t firstSeed = 1;
  std::uint32_t lastSeed = 1;
  int jobs = 1;
  int levels = 100;
  // The worker's other arguments, as given: --player, --assets, --settings, --env, --set ...
  std::vector<std::string> arguments;
  // Where the workers keep their saves and rows (made and emptied by the caller).
  std::string workFolder;
  // After each game: games done, games in all.
  std::function<void(int, int)> progress;
};

struct SweepGame {
  std::uint32_t seed = 0;
  int status = -1;      // the worker's exit status
  std::string summary;  // its one JSON line
  std::vector<PlayRecord> rows;
};

// The games in seed order. A worker that could not be started or failed keeps its status.
std::vector<SweepGame> RunSweep(const SweepOptions& options);

// "A..B" (or a single seed) as a range of seeds; false when it is not one.
bool ParseSeedRange(const std::string& text, std::uint32_t& first, std::uint32_t& last);

}  // namespace skarrow::sim
