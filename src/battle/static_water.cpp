/*
 * Covers a rectangle centred on the object with copies of tile templates, one per grid point,
 * picking each template by the point's distance to the centre of detail.
 */
#include "battle/static_water.hpp"

#include "platform/core/game_object.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {

int StaticWater::Spawn() {
  // The loops advance by these steps, so a zero or negative one would never carry them past max.
  if (gridSize.x <= 0.0f || gridSize.z <= 0.0f) {
    engine::Log::Error("StaticWater: the grid size must be positive");
    return 0;
  }
  const engine::Vector3 centre = transform()->position();
  const engine::Vector3 min = centre - waterSize * 0.5f;
  const engine::Vector3 max = centre + waterSize * 0.5f;
  const engine::Vector3 detail = centerOfDetail ? centerOfDetail->position() : centre;
  engine::Scene* scene = gameObject()->scene();
  int laid = 0;
  bool reported = false;
  for (float x = min.x; x < max.x; x += gridSize.x) {
    for (float z = min.z; z < max.z; z += gridSize.z) {
      const engine::Vector3 point(x, min.y, z);
      const float distance = glm::length(point - detail);
      const engine::GameObject* tile = nullptr;
      // The first entry that reaches the point wins, so dataLOD must run from short to long
      // distance: with 200 then 800, a point exactly 200 away takes the 800 tile.
      for (const auto& lod : dataLOD)
        if (lod.distance > distance) {
          tile = lod.tileTemplate.Get();
          break;
        }
      if (!tile) {
        if (!reported)
          engine::Log::Warning("StaticWater: no tile reaches as far as " + std::to_string(distance));
        reported = true;
        continue;
      }
      engine::GameObject* copy = scene->Instantiate(*tile, transform());
      copy->transform()->SetPositionAndRotation(point, tile->transform()->rotation());
      copy->transform()->set_localScale(tile->transform()->localScale());
      copy->SetActive(true);
      ++laid;
    }
  }
  return laid;
}

}  // namespace Tarsk
