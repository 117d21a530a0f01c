#pragma once

#include <unordered_map>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"

namespace engine {

// Copies of template objects, handed out at the template's pose and taken back for reuse.
// Ships, bullets, effects, markers and coin piles come from here.
class ObjectPool {
 public:
  explicit ObjectPool(Scene& scene) : m_Scene(scene) {}

  // An active copy of `original` at its world position and rotation, under `parent`.
  GameObject* Spawn(const GameObject& original, Transform* parent = nullptr);
  // Deactivates `copy` and keeps it for the next Spawn of the same template. Objects that
  // did not come from this pool are destroyed instead.
  void Despawn(GameObject* copy);
  void DespawnAll();
  // Copies of `original` made ahead, inactive, until the pool has made `count` of it, so its
  // first spawns hand out copies instead of making them.
  void Prewarm(const GameObject& original, int count);
  int FreeCount(const GameObject& original) const;
  int LiveCount() const;

 private:
  struct Slot {
    std::vector<Ref<GameObject>> free;  // room for every copy made, so a despawn never grows it
    std::size_t made = 0;
  };
  // Counts a copy made for `slot` and keeps room in its free list for all of them.
  static void MadeOne(Slot& slot);

  Scene& m_Scene;
  std::unordered_map<InstanceId, Slot> m_Slots;
  // The copies currently handed out, in the order they went, with their templates. A flat
  // list: a spawn then allocates nothing once the list has grown.
  struct Live {
    Ref<GameObject> copy;
    InstanceId copyId;
    InstanceId original;
  };
  std::vector<Live> m_Live;
};

}  // namespace engine
