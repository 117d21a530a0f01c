#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/transform.hpp"

namespace Tarsk {

// Marks the subtree of controllers that is kept across scene loads.
class StaticObjectsContainer : public engine::Behaviour {
  ENGINE_COMPONENT(StaticObjectsContainer)

 public:
  engine::Ref<engine::Transform> staticControllersParent;

  void OnCloned(const engine::CloneMap& map) override {
    staticControllersParent = map.Remap(staticControllersParent);
  }
};

}  // namespace Tarsk
