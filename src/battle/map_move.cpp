/*
 * Moves each tile along negative local X every frame while running, and sends it back to its reset
 * point once it passes the wrap limit.
 */
#include "battle/map_move.hpp"

#include "platform/core/time.hpp"

namespace Tarsk {

void MapMove::Update() {
  if (!m_IsRun) return;
  const float step = speed * engine::Time::deltaTime();
  for (size_t i = 0; i < maps.size(); ++i) {
    engine::Transform* tile = maps[i].Get();
    if (!tile) continue;
    engine::Vector3 local = tile->localPosition();
    local.x -= step;
    tile->set_localPosition(local);
    if (local.x >= kWrapLocalX) continue;
    engine::Transform* reset = i < mapResetPos.size() ? mapResetPos[i].Get() : nullptr;
    // A tile without a reset point simply scrolls on.
    if (!reset) continue;
    // Back in front, a little behind the reset point, at its own height.
    const engine::Vector3 at = reset->position();
    // Set in world space, unlike the scroll: a reset point at x 500 puts the tile at 480.
    tile->set_position({at.x - kReentryOffset, tile->position().y, at.z});
  }
}

void MapMove::OnCloned(const engine::CloneMap& map) {
  for (auto& t : maps) t = map.Remap(t);
  for (auto& t : mapResetPos) t = map.Remap(t);
}

}  // namespace Tarsk
