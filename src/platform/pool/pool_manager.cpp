/*
 * Forwards static calls to one ObjectPool held by a system of the current engine. Current() adds
 * that system the first time it is asked for; without an engine, Spawn gives null and the other
 * calls do nothing.
 */
#include "platform/pool/pool_manager.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/frame_system.hpp"

namespace engine {

namespace {

// Held by the engine so the pool lives and dies with its scene.
class PoolSystem : public IFrameSystem {
 public:
  explicit PoolSystem(Scene& scene) : pool(scene) {}
  // No work per frame: the system is there to own the pool.
  void OnFrame(float, float) override {}
  ObjectPool pool;
};

}  // namespace

ObjectPool* PoolManager::Current() {
  if (!Engine::HasCurrent()) return nullptr;
  Engine& engine = Engine::Current();
  PoolSystem* system = engine.GetSystem<PoolSystem>();
  if (!system) system = &engine.AddSystem<PoolSystem>(engine.scene());
  return &system->pool;
}

GameObject* PoolManager::Spawn(const GameObject& original, Transform* parent) {
  ObjectPool* pool = Current();
  return pool ? pool->Spawn(original, parent) : nullptr;
}

void PoolManager::Prewarm(const GameObject& original, int count) {
  if (ObjectPool* pool = Current()) pool->Prewarm(original, count);
}

void PoolManager::Despawn(GameObject* copy) {
  if (!copy) return;
  if (ObjectPool* pool = Current()) pool->Despawn(copy);
}

}  // namespace engine
