#pragma once

#include <memory>

#include "data/config/game_config.hpp"
#include "data/i_data_service.hpp"
#include "framework/utils/i_json_service.hpp"

namespace skarrow::scene {

// What the scene is wired with: the loaded configuration and the data services.
// (The services controller will hand the services out once it exists.)
struct GameContent {
  std::shared_ptr<Tarsk::GameConfig> config;
  std::shared_ptr<Tarsk::IJsonService> json;
  std::shared_ptr<Tarsk::IDataService> dataSecure;
  std::shared_ptr<Tarsk::IDataService> dataNormal;

  // The JSON service and both data services over the current preference store.
  static GameContent WithServices(std::shared_ptr<Tarsk::GameConfig> config);
};

}  // namespace skarrow::scene
