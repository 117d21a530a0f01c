#pragma once

#include <memory>

#include "data/config/audio_config_set.hpp"
#include "data/config/game_config.hpp"
#include "data/config/services_config.hpp"
#include "data/run_state_switches.hpp"
#include "platform/sdk/notification_service.hpp"

namespace skarrow::scene {

// What the scene is wired with: the loaded configuration assets, and the run-state switches
// asked for on the command line.
struct GameContent {
  std::shared_ptr<Tarsk::GameConfig> config;
  std::shared_ptr<Tarsk::ServicesConfig> servicesConfig;
  std::shared_ptr<Tarsk::AudioConfigSet> audioConfig;
  std::shared_ptr<const Tarsk::RunStateSwitches> runStateSwitches;
  // The consent screen holds the start-up until consent is settled, as on a first start in a
  // region where consent applies (the simulation and the harness have no one to ask).
  bool askConsent = false;
  // Where reminders go; a recording service (nothing leaves the process) when not set.
  std::shared_ptr<engine::sdk::NotificationService> notifications;
};

}  // namespace skarrow::scene
