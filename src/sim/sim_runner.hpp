#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "scene/game_content.hpp"
#include "sim/play_record.hpp"
#include "sim/sim_summary.hpp"

namespace skarrow::sim {

// Plays the real game headless with the bot at the controls, as fast as the CPU allows, on
// the preference store that is current (the player record is loaded from it and saved to it
// after every level, so a later run goes on from there).
class SimRunner {
 public:
  struct Options {
    int levels = 100;
    std::uint32_t seed = 1;
    // The bot's own play when empty; a player who aims with this skill (0 to 1) otherwise.
    std::optional<float> aimSkill;
    // A run in which no level ends for this long (game time) is stuck, and stops.
    double stuckGameSeconds = 900.0;
    // Set from outside (a signal) to stop after the current frame; the record is kept.
    const std::atomic<bool>* stop = nullptr;
    // After every level that ended.
    std::function<void(const SimSummary&)> onLevel;
    // Every play's row, as it closes (before onLevel).
    std::function<void(const PlayRecord&)> onPlay;
    // The first save of the run that failed, at once.
    std::function<void(const std::string& why)> onFirstSaveFailure;
  };

  SimRunner(scene::GameContent content, Options options);
  SimSummary Run();

 private:
  scene::GameContent m_Content;
  Options m_Options;
};

}  // namespace skarrow::sim
