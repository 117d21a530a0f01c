#pragma once

#include <memory>

#include "platform/anim/mesh.hpp"
#include "platform/anim/mesh_collider.hpp"
#include "platform/anim/mesh_renderer.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/game_object.hpp"

namespace Tarsk {

// Gives its object's renderer and mesh collider a private copy of the mesh when created, so
// that changing one instance leaves the shared mesh alone.
class RenewMesh : public engine::Behaviour {
  ENGINE_COMPONENT(RenewMesh)

 public:
  std::shared_ptr<const engine::Mesh> originMesh;

  void Awake() override {
    if (!originMesh) return;
    auto copy = std::make_shared<const engine::Mesh>(*originMesh);
    if (auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>()) renderer->mesh = copy;
    if (auto* collider = gameObject()->GetComponent<engine::MeshCollider>()) collider->sharedMesh = copy;
  }
};

}  // namespace Tarsk
