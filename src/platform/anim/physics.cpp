/*
 * Answers ray queries by testing the registered colliders one after another. Both kinds of query
 * share one filtering loop, which hands each accepted hit to a callback that keeps either the
 * nearest or the whole list. A collider contributes at most one hit per cast. The global trigger
 * setting matters only to queries that ask for UseGlobal.
 */
#include "platform/anim/physics.hpp"

#include <algorithm>

#include "platform/anim/collider.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace engine {
namespace {
bool g_QueriesHitTriggers = true;

// Calls `f` with each hit of a collider the cast may see.
template <class F>
void CastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers,
             F&& f) {
  // The negated comparison also turns away a NaN distance.
  if (ray.direction == Vector3(0.0f) || !(maxDistance >= 0.0f)) return;
  const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                           (triggers == QueryTriggerInteraction::UseGlobal && g_QueriesHitTriggers);
  // With no current engine the scene filter is off and colliders of any scene can be hit.
  const Scene* scene = Engine::HasCurrent() ? &Engine::Current().scene() : nullptr;
  for (const Collider* c : Collider::All()) {
    const GameObject* go = c->gameObject();
    // Objects already due for destruction stop being hit at once, even while still registered.
    if (!go || c->IsDestroyRequested() || go->IsDestroyRequested()) continue;
    if (scene && go->scene() != scene) continue;
    if (!LayerMask::Contains(layerMask, go->layer())) continue;
    if (c->isTrigger && !hitTriggers) continue;
    RaycastHit hit;
    if (c->Raycast(ray, maxDistance, hit)) f(hit);
  }
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                           QueryTriggerInteraction triggers) {
  std::optional<RaycastHit> best;
  CastAll(ray, maxDistance, layerMask, triggers, [&best](const RaycastHit& hit) {
    // On equal distances the collider listed first is kept.
    if (!best || hit.distance < best->distance) best = hit;
  });
  return best;
}

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  return Raycast(Ray(origin, direction), maxDistance, layerMask, triggers);
}

int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance,
                        std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  // Cleared before the cast, so a rejected ray leaves an empty list and returns 0.
  hits.clear();
  CastAll(ray, maxDistance, layerMask, triggers, [&hits](const RaycastHit& hit) { hits.push_back(hit); });
  // The sort is not stable: hits at equal distances come in no fixed order.
  std::sort(hits.begin(), hits.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return static_cast<int>(hits.size());
}

bool Physics::queriesHitTriggers() { return g_QueriesHitTriggers; }
void Physics::set_queriesHitTriggers(bool on) { g_QueriesHitTriggers = on; }

}  // namespace engine
