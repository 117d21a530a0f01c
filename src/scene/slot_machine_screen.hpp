#pragma once

#include "platform/core/scene.hpp"
#include "ui/game_over_group.hpp"

namespace skarrow::scene {

// The slot machine of a game-over screen: a frame on each panel and a reel three cells high
// with the outcome in the middle row.
class SlotMachineScreen {
 public:
  static void Build(engine::Scene& scene, Tarsk::GameOverGroup& group);
};

}  // namespace skarrow::scene
