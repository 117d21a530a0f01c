#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/behaviour_lists.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace engine {

// Original-to-copy table of one Instantiate, for redirecting references inside a clone.
class CloneMap {
 public:
  template <class T>
  T* Remap(T* original) const {
    if (!original) return nullptr;
    auto it = m_Map.find(static_cast<const Object*>(original));
    return it == m_Map.end() ? original : dynamic_cast<T*>(it->second);
  }
  template <class T>
  Ref<T> Remap(const Ref<T>& original) const {
    return Ref<T>(Remap(original.Get()));
  }
  void Add(const Object* original, Object* copy) { m_Map[original] = copy; }

 private:
  std::unordered_map<const Object*, Object*> m_Map;
};

// Owns every GameObject of the running game (those kept across loads included) and runs
// the lifecycle of their behaviours.
class Scene {
 public:
  using Builder = std::function<void(Scene&)>;

  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // A copy of `original`'s subtree at its world pose, under `parent` (or at the root).
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

  // Deferred to the end of the frame; the object stays usable until then.
  void Destroy(Object* target);
  void DestroyImmediate(Object* target);
  void DontDestroyOnLoad(GameObject* go);
  bool IsKeptOnLoad(const GameObject* go) const;

  std::vector<Transform*>& RootList() { return m_Roots; }
  const std::vector<Transform*>& RootList() const { return m_Roots; }

  // First component of type T in hierarchy order (roots in order, depth first).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Transform* r : m_Roots)
      if (auto* t = r->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (Transform* r : m_Roots) r->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
  }
  GameObject* Find(std::string_view name) const;

  // Scene building: the builders stand where scene files would. Index 0 is the first scene.
  void RegisterScene(int index, Builder builder);
  // Takes effect at the end of the frame: every object not kept is destroyed and the
  // scene's builder runs; Awake reaches the new objects once the whole tree exists.
  void LoadScene(int index);
  // Builds at once (start-up and tests).
  void LoadSceneNow(int index);
  int loadedSceneIndex() const { return m_LoadedIndex; }
  bool isLoading() const { return m_LoadDepth > 0; }

  // Engine side.
  void BeginBuild() { ++m_LoadDepth; }
  void EndBuild();
  BehaviourLists& callbacks() { return m_Callbacks; }
  // After a behaviour's enabled, active or started state changed.
  void RefreshCallbacks(Behaviour* b) { m_Callbacks.Refresh(b); }
  void FlushDestroyed();
  void ProcessPendingLoad();
  size_t objectCount() const { return m_Objects.size(); }

 private:
  friend class GameObject;
  void RegisterBehaviour(Behaviour* b);
  void RequestActivation(GameObject* go);
  void ActivateNow(Behaviour* b);
  void DeactivateNow(Behaviour* b);
  void DestroyGameObjectTree(GameObject* go);
  void DestroyComponent(Component* c);
  GameObject* CloneTree(const GameObject& original, Transform* parent, CloneMap& map,
                        std::vector<GameObject*>& created);

  std::vector<std::unique_ptr<GameObject>> m_Objects;
  std::vector<Transform*> m_Roots;
  struct DestroyScratch {
    std::vector<GameObject*> tree;
    std::vector<Transform*> stack;
    std::vector<Ref<GameObject>> refs;
  };
  std::vector<std::unique_ptr<DestroyScratch>> m_DestroyScratch;
  size_t m_DestroyDepth = 0;
  BehaviourLists m_Callbacks;
  std::uint64_t m_NextBehaviourOrder = 0;
  std::vector<Ref<Object>> m_PendingDestroy;
  std::vector<Ref<Object>> m_DestroyBatch;
  std::vector<Ref<GameObject>> m_PendingActivation;
  std::unordered_map<int, Builder> m_Builders;
  int m_LoadDepth = 0;
  int m_PendingLoad = -1;
  int m_LoadedIndex = -1;
};

}  // namespace engine
