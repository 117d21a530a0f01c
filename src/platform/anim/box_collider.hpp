#pragma once

#include "platform/anim/collider.hpp"

namespace engine {

// A box of `size` around `center`, turned with the object's rotation and stretched by its
// lossy scale.
class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider)

 public:
  Vector3 size{1.0f};

  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  // Half the box's edges in world units, along its own axes.
  Vector3 worldHalfExtents() const;
};

}  // namespace engine
