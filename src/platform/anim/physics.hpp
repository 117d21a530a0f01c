#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/anim/layer_mask.hpp"
#include "platform/anim/ray.hpp"
#include "platform/anim/raycast_hit.hpp"

namespace engine {

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Ray casts against the live colliders of the running engine's scene: every enabled
// collider on an active object whose layer is in the mask. Casts walk the colliders
// directly; they need no PhysicsWorld and do not allocate.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest hit, if any.
  static std::optional<RaycastHit> Raycast(
      const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
      std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::optional<RaycastHit> Raycast(
      const Ray& ray, float maxDistance = kInfinity,
      std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit, nearest first, into `hits` (cleared first; reuse it to avoid allocating).
  static int RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = kInfinity,
                        std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Whether casts that say UseGlobal hit trigger colliders (they do by default).
  static bool queriesHitTriggers();
  static void set_queriesHitTriggers(bool on);
};

}  // namespace engine
