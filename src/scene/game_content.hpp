#pragma once

#include <memory>

#include "data/config/audio_config_set.hpp"
#include "data/config/game_config.hpp"
#include "data/config/services_config.hpp"
#include "data/run_state_switches.hpp"

namespace skarrow::scene {

// What the scene is wired with: the loaded configuration assets, and the run-state switches
// asked for on the command line.
struct GameContent {
  std::shared_ptr<Tarsk::GameConfig> config;
  std::shared_ptr<Tarsk::ServicesConfig> servicesConfig;
  std::shared_ptr<Tarsk::AudioConfigSet> audioConfig;
  std::shared_ptr<const Tarsk::RunStateSwitches> runStateSwitches;
};

}  // namespace skarrow::scene
