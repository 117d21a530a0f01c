#pragma once

#include "battle/game_play_group.hpp"
#include "platform/core/scene.hpp"
#include "scene/game_content.hpp"

namespace skarrow::scene {

// The authored battle: ship templates, enemy spawn points, cameras, sea, islands and maps,
// sky, coin pile, victory effects and sounds, with the scene group and the scenery
// controllers wired to them.
class BattleScene {
 public:
  // World layout: the ally at the origin facing +Z, the enemies about this far ahead.
  static constexpr float kEnemyDistance = 150.0f;

  // `sceneRoot` holds the groups; `controllers` is the event controller's object.
  static Tarsk::GamePlayGroup* Build(engine::Scene& scene, const GameContent& content,
                                     engine::Transform* sceneRoot, engine::Transform* controllers);
};

}  // namespace skarrow::scene
