#pragma once

#include "platform/anim/collider.hpp"

namespace engine {

// A ball of `radius` around `center`; the largest axis of the object's lossy scale scales it,
// so it stays round.
class SphereCollider : public Collider {
  ENGINE_COMPONENT(SphereCollider)

 public:
  float radius = 0.5f;

  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  float worldRadius() const;
};

}  // namespace engine
