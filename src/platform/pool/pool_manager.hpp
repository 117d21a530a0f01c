#pragma once

#include "platform/core/game_object.hpp"
#include "platform/pool/object_pool.hpp"

namespace engine {

// The running engine's pool of template copies, made on first use. Game code takes copies
// of bullets, effects and ships here and gives them back instead of creating and destroying.
class PoolManager {
 public:
  // An active copy of `original` at its world pose, under `parent`.
  static GameObject* Spawn(const GameObject& original, Transform* parent = nullptr);
  // Back to the pool (deactivated); a copy that did not come from it is destroyed.
  static void Despawn(GameObject* copy);
  // Copies made ahead (see ObjectPool::Prewarm).
  static void Prewarm(const GameObject& original, int count);
  // Null when no engine is running.
  static ObjectPool* Current();
};

}  // namespace engine
