#pragma once

#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/transform.hpp"

namespace Tarsk {

// The tile used for water nearer than `distance` to the centre of detail.
struct LevelOfDetailObject {
  float distance = 0.0f;
  engine::Ref<engine::GameObject> tileTemplate;
};

// Lays the sea as a grid of tiles, detailed near the ships and coarse far away. The scene
// calls Spawn once when it is built.
class StaticWater : public engine::Behaviour {
  ENGINE_COMPONENT(StaticWater)

 public:
  std::vector<LevelOfDetailObject> dataLOD;
  engine::Ref<engine::Transform> centerOfDetail;
  engine::Vector3 gridSize{100.0f, 0.0f, 100.0f};
  engine::Vector3 waterSize{1000.0f, 0.0f, 1000.0f};

  // Returns the number of tiles laid; a point beyond every distance gets no tile (logged once).
  int Spawn();

  void OnCloned(const engine::CloneMap& map) override {
    for (auto& lod : dataLOD) lod.tileTemplate = map.Remap(lod.tileTemplate);
    centerOfDetail = map.Remap(centerOfDetail);
  }
};

}  // namespace Tarsk
