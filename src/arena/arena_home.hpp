#pragma once

#include "data/arena_data.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/text.hpp"

namespace Tarsk {

// The panel of an arena fight: the opponent's name, level and flags, and the player's own
// arena name, which the player can edit.
class ArenaHome : public engine::Behaviour {
  ENGINE_COMPONENT(ArenaHome)

 public:
  // Longest arena name a player can type; the plate has room for this much.
  static constexpr int kNameLimit = 16;

  engine::Ref<engine::Text> txtName;
  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::Image> countryIcon1;
  engine::Ref<engine::Image> countryIcon2;
  engine::Ref<engine::InputField> inputName;

  void ShowHome(const ArenaShipData& opponent);
  void HideHome();
  void SetEnemyInfo(const ArenaShipData& opponent);
  void SetPlayerName();
  // The end of editing stores the typed name as the player's arena name.
  void OnEndEditInput();

  void OnCloned(const engine::CloneMap& map) override {
    txtName = map.Remap(txtName);
    txtLevel = map.Remap(txtLevel);
    countryIcon1 = map.Remap(countryIcon1);
    countryIcon2 = map.Remap(countryIcon2);
    inputName = map.Remap(inputName);
  }
};

}  // namespace Tarsk
