/*
 * Bundles a loaded game configuration with its storage services: the JSON module is made first
 * because the secure and the plain preference stores both share it.
 */
#include "scene/game_content.hpp"

#include "data/preference_data_module.hpp"
#include "data/secure_preference_data_module.hpp"
#include "framework/utils/json_text_module.hpp"

namespace skarrow::scene {

GameContent GameContent::WithServices(std::shared_ptr<Tarsk::GameConfig> config) {
  GameContent c;
  c.config = std::move(config);
  c.json = std::make_shared<Tarsk::JsonTextModule>();
  c.dataSecure = std::make_shared<Tarsk::SecurePreferenceDataModule>(c.json);
  c.dataNormal = std::make_shared<Tarsk::PreferenceDataModule>(c.json);
  return c;
}

}  // namespace skarrow::scene
