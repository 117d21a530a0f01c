/*
 * Keeps references to the parts of a ship's plate, which SetInfo fills from an ArenaInfo, and
 * re-points them when the plate is cloned.
 */
#pragma once

#include <string>

#include "data/arena_info.hpp"
#include "platform/anim/sprite_renderer.hpp"
#include "platform/anim/world_text.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"

namespace Tarsk {

// The plate over a ship with an arena opponent's level, name and flag.
class ShipFlag : public engine::Behaviour {
  ENGINE_COMPONENT(ShipFlag)

 public:
  engine::Ref<engine::GameObject> arenaInfo;
  engine::Ref<engine::SpriteRenderer> flag;
  engine::Ref<engine::WorldText> txtName;
  engine::Ref<engine::WorldText> txtLevel;

  void SetInfo(const ArenaInfo& info);

  // Swaps each reference for its counterpart in the clone, so SetInfo writes on the copy's plate.
  void OnCloned(const engine::CloneMap& map) override {
    arenaInfo = map.Remap(arenaInfo);
    flag = map.Remap(flag);
    txtName = map.Remap(txtName);
    txtLevel = map.Remap(txtLevel);
  }
};

}  // namespace Tarsk
