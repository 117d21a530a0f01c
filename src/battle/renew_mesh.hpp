#pragma once

#include <memory>

#include "platform/anim/mesh.hpp"
#include "platform/anim/mesh_renderer.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/game_object.hpp"

namespace Tarsk {

// Gives its object's renderer a private copy of the mesh when created, so that changing one
// instance leaves the shared mesh alone.
class RenewMesh : public engine::Behaviour {
  ENGINE_COMPONENT(RenewMesh)

 public:
  std::shared_ptr<const engine::Mesh> originMesh;

  void Awake() override {
    auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
    if (!renderer || !originMesh) return;
    renderer->mesh = std::make_shared<const engine::Mesh>(*originMesh);
  }
};

}  // namespace Tarsk
