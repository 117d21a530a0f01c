/*
 * Registers enabled colliders for ray casts and fills in the hit fields that don't depend on the
 * shape.
 */
#include "platform/anim/collider.hpp"

#include "platform/anim/rigidbody.hpp"
#include "platform/core/game_object.hpp"

namespace engine {

Collider::~Collider() { ComponentRegistry<Collider>::Remove(this, m_Link); }

void Collider::OnEnable() { ComponentRegistry<Collider>::Add(this, m_Link); }

void Collider::OnDisable() { ComponentRegistry<Collider>::Remove(this, m_Link); }

Rigidbody* Collider::attachedRigidbody() const {
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::FillHit(const Ray& ray, float distance, const Vector3& normal, RaycastHit& hit) const {
  hit.distance = distance;
  hit.point = ray.GetPoint(distance);
  hit.normal = normal;
  // Raycast is const, yet the hit hands out a mutable collider, hence the cast.
  hit.collider = const_cast<Collider*>(this);
  hit.transform = transform();
  // Looked up anew for each hit, so reparenting needs no cache update.
  hit.rigidbody = attachedRigidbody();
}

}  // namespace engine
