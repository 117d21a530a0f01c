#pragma once

#include <vector>

#include "platform/anim/component_registry.hpp"
#include "platform/anim/ray.hpp"
#include "platform/anim/raycast_hit.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"

namespace engine {

class Rigidbody;

// A shape ray casts can hit, placed by its object's transform. The object's layer is the
// collider's layer. Only enabled colliders on active objects take part.
class Collider : public Behaviour {
 public:
  Vector3 center{0.0f};  // in the object's local space
  bool isTrigger = false;

  ~Collider() override;

  // The nearest point where `ray` enters this shape within `maxDistance`. A ray that starts
  // inside the shape does not hit it (as ray casts work in the engines players know).
  virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

  // The body this collider moves with: on its object or a parent's.
  Rigidbody* attachedRigidbody() const;

  // Every live collider, of every scene.
  static const std::vector<Collider*>& All() { return ComponentRegistry<Collider>::All(); }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Fills the parts of the hit common to every shape.
  void FillHit(const Ray& ray, float distance, const Vector3& normal, RaycastHit& hit) const;

 private:
  ComponentRegistry<Collider>::Link m_Link;
};

}  // namespace engine
