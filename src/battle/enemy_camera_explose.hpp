#pragma once

#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/random.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/transform.hpp"

namespace Tarsk {

// The viewpoints the camera may take to watch an enemy blow up.
class EnemyCameraExplose : public engine::Behaviour {
  ENGINE_COMPONENT(EnemyCameraExplose)

 public:
  std::vector<engine::Ref<engine::Transform>> exploseCamType1;
  std::vector<engine::Ref<engine::Transform>> exploseCamType2;

  // Null when the kind has no viewpoint.
  engine::Transform* GetRandomExploseCamera(int type) const {
    const auto& list = type < 1 ? exploseCamType1 : exploseCamType2;
    if (list.empty()) return nullptr;
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))].Get();
  }

  void OnCloned(const engine::CloneMap& map) override {
    for (auto& t : exploseCamType1) t = map.Remap(t);
    for (auto& t : exploseCamType2) t = map.Remap(t);
  }
};

}  // namespace Tarsk
