#pragma once

#include <memory>

#include "platform/anim/collider.hpp"
#include "platform/anim/mesh.hpp"

namespace engine {

// The triangles of a mesh, placed by the object's transform (`center` shifts them). A ray hits
// a triangle only from its front (counter-clockwise seen from the ray), so a ray from inside
// a closed mesh passes out of it, as with the other shapes.
class MeshCollider : public Collider {
  ENGINE_COMPONENT(MeshCollider)

 public:
  std::shared_ptr<const Mesh> sharedMesh;

  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace engine
