/*
 * Adds a frame's share of yaw to the random map and, if there is one, to its water.
 */
#include "battle/map_controller.hpp"

#include "battle/game_play_group.hpp"
#include "data/game.hpp"
#include "platform/core/game_object.hpp"

namespace Tarsk {

void MapController::BehaviourUpdate(float deltaTime) {
  const Tarsk::Game* game = Game();
  GamePlayGroup* group = GamePlay();
  if (!game || !game->isRandomMap || !group) return;
  engine::GameObject* map = group->curRandomMap.Get();
  if (!map) return;
  auto turn = [deltaTime](engine::Transform* t, float speed) {
    engine::Vector3 e = t->localEulerAngles();
    // The speeds are degrees per second, and the sign of each sets its direction: at 2, a frame of
    // 0.5 s adds 1 degree.
    e.y += speed * deltaTime;
    t->set_localEulerAngles(e);
  };
  turn(map->transform(), game->mapRotateSpeed);
  if (engine::WaterSurface* water = group->curWater.Get()) turn(water->transform(), game->waterRotateSpeed);
}

}  // namespace Tarsk
