/*
 * Owns the game objects and takes their behaviours from Awake and OnEnable to OnDisable and
 * OnDestroy. Between BeginBuild and EndBuild activation requests are queued, and the outermost
 * EndBuild replays them, so Awake sees a finished tree; Instantiate and LoadSceneNow both build
 * this way. Destroy only marks and queues, and FlushDestroyed later does the teardown. Callbacks
 * run through SafeCall and may call back into the scene, so the queues and the teardown hold weak
 * Refs that read null once their target is gone.
 */
#include "platform/core/scene.hpp"

#include <algorithm>
#include <exception>

#include "platform/core/safe_call.hpp"
#include "platform/log/log.hpp"

namespace engine {

Scene::Scene() = default;

Scene::~Scene() {
  // Tear down without callbacks: the engine is going away.
  m_Callbacks.Clear();
  m_Roots.clear();
  // m_Roots holds raw pointers into these objects, so it is emptied before their owners go.
  m_Objects.clear();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  auto go = std::make_unique<GameObject>(this, std::move(name));
  GameObject* raw = go.get();
  // The object remembers its slot in m_Objects, so teardown can remove it without a search.
  raw->m_OwnerIndex = m_Objects.size();
  m_Objects.push_back(std::move(go));
  if (parent) {
    raw->transform()->m_Parent = parent;
    parent->m_Children.push_back(raw->transform());
    raw->m_ActiveInHierarchy = parent->gameObject()->m_ActiveInHierarchy;
  } else {
    m_Roots.push_back(raw->transform());
  }
  return raw;
}

void Scene::RegisterBehaviour(Behaviour* b) {
  if (b->m_Registered) return;
  b->m_Registered = true;
  // Order numbers only grow and are given once, so a behaviour keeps its place however often it is
  // switched off and on.
  b->m_Order = m_NextBehaviourOrder++;
  b->m_Overrides = BehaviourLists::OverriddenCallbacks(*b);
  b->m_Listed = true;
  m_Callbacks.Refresh(b);
}

void Scene::RequestActivation(GameObject* go) {
  if (m_LoadDepth > 0) {
    // The flag keeps an object from being queued twice during one build.
    if (!go->m_ActivationQueued) {
      go->m_ActivationQueued = true;
      m_PendingActivation.emplace_back(go);
    }
    return;
  }
  auto& comps = go->m_Components;
  for (size_t i = 0; i < comps.size(); ++i) {
    if (!go->activeInHierarchy()) return;  // an Awake may have switched the object off
    if (auto* b = dynamic_cast<Behaviour*>(comps[i].get())) ActivateNow(b);
  }
}

// Awake runs once, even on a disabled behaviour; OnEnable also needs it enabled and its object
// active, which is tested after Awake because Awake may change either. Both flags are set before
// their callback, so a nested call does not repeat it. If Awake throws, SafeCall logs it and the
// behaviour still counts as awoken.
void Scene::ActivateNow(Behaviour* b) {
  if (b->IsDestroyRequested() && b->m_Awoken) return;
  if (!b->m_Awoken) {
    b->m_Awoken = true;
    SafeCall(b, [b] { b->Awake(); });
  }
  if (b->m_Enabled && !b->m_LiveEnabled && b->gameObject()->activeInHierarchy()) {
    b->m_LiveEnabled = true;
    SafeCall(b, [b] { b->OnEnable(); });
  }
}

void Scene::DeactivateNow(Behaviour* b) {
  ++b->m_RoutineEpoch;
  // m_LiveEnabled pairs the callbacks: OnDisable runs only after a matching OnEnable.
  if (b->m_LiveEnabled) {
    b->m_LiveEnabled = false;
    SafeCall(b, [b] { b->OnDisable(); });
  }
}

// Nested builds only lower the depth; the outermost one activates. By then the depth is 0, so
// RequestActivation acts at once instead of queueing again. An Awake that clones something
// re-enters here, walks the same list from its start and clears it, after which the outer index
// loop simply ends.
void Scene::EndBuild() {
  if (m_LoadDepth == 0 || --m_LoadDepth > 0) return;
  // Awake only once the whole tree exists, in creation order (parents before children).
  for (size_t i = 0; i < m_PendingActivation.size(); ++i) {
    GameObject* go = m_PendingActivation[i].Get();
    if (!go) continue;
    go->m_ActivationQueued = false;
    if (go->activeInHierarchy()) RequestActivation(go);
  }
  m_PendingActivation.clear();
}

// Copies one object, then recurses into its children, so `created` lists parents before their
// descendants. References inside the copies still point at the originals until Instantiate runs
// OnCloned.
GameObject* Scene::CloneTree(const GameObject& original, Transform* parent, CloneMap& map,
                             std::vector<GameObject*>& created) {
  GameObject* copy = CreateGameObject(original.name(), parent);
  copy->m_ActiveSelf = original.m_ActiveSelf;
  copy->RefreshActiveInHierarchy();
  copy->m_Layer = original.m_Layer;
  copy->m_Tag = original.m_Tag;
  Transform* t = copy->transform();
  const Transform* ot = original.transform();
  t->m_LocalPosition = ot->m_LocalPosition;
  t->m_LocalRotation = ot->m_LocalRotation;
  t->m_LocalScale = ot->m_LocalScale;
  t->Moved();
  map.Add(&original, copy);
  map.Add(ot, t);
  created.push_back(copy);
  // Starts at 1 because the transform was already copied by hand above.
  for (size_t i = 1; i < original.m_Components.size(); ++i) {
    const Component* oc = original.m_Components[i].get();
    if (oc->IsDestroyRequested()) continue;
    std::unique_ptr<Component> cc = oc->CloneComponent();
    if (!cc) {
      Log::Errorf("cannot clone a component of '{}'", original.name());
      continue;
    }
    // A copied behaviour starts its own life.
    if (auto* b = dynamic_cast<Behaviour*>(cc.get())) {
      // These flags may come over from a running original. Left set, m_Awoken would suppress the
      // copy's Awake and m_Registered would make RegisterBehaviour return early, so they are
      // cleared before Attach.
      b->m_Awoken = b->m_Started = b->m_Registered = b->m_LiveEnabled = b->m_Listed = false;
      b->m_InLists = 0;
      b->m_RoutineEpoch = 0;
    }
    map.Add(oc, cc.get());
    copy->Attach(std::move(cc));
  }
  for (Transform* child : ot->m_Children) CloneTree(*child->gameObject(), t, map, created);
  return copy;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
  CloneMap map;
  std::vector<GameObject*> created;
  BeginBuild();
  const Vector3 worldPos = original.transform()->position();
  const Quaternion worldRot = original.transform()->rotation();
  GameObject* root = CloneTree(original, parent, map, created);
  // The local pose was copied, so under a different parent the world pose has to be put back. An
  // original at x = 5 cloned under an unrotated, unscaled parent at x = 2 ends with local x = 3.
  // The local scale stays as copied.
  root->transform()->set_position(worldPos);
  root->transform()->set_rotation(worldRot);
  // A separate pass, because a component may refer to an object cloned after it; only now is the
  // map complete. It must come before EndBuild, which may run Awake.
  for (GameObject* go : created)
    for (auto& c : go->m_Components) c->OnCloned(map);
  EndBuild();
  return root;
}

void Scene::Destroy(Object* target) {
  if (!target || target->IsDestroyRequested()) return;
  if (dynamic_cast<Transform*>(target)) {
    Log::Error("a Transform cannot be destroyed on its own; destroy its GameObject");
    return;
  }
  // The mark makes a second Destroy return early, so a target is queued once.
  target->MarkDestroyRequested();
  m_PendingDestroy.emplace_back(target);
}

// Does not look at the destroy mark, so it also works on a target already queued by Destroy.
void Scene::DestroyImmediate(Object* target) {
  if (!target) return;
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    DestroyGameObjectTree(go);
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    if (dynamic_cast<Transform*>(c)) return;
    DestroyComponent(c);
  }
}

void Scene::DestroyComponent(Component* c) {
  c->MarkDestroyRequested();
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    DeactivateNow(b);
    // OnDestroy is only for behaviours whose Awake ran; one that was never active goes silently.
    if (b->m_Awoken) SafeCall(b, [b] { b->OnDestroy(); });
    m_Callbacks.Remove(b);
  }
  c->gameObject()->RemoveDestroyedComponents();
}

void Scene::DestroyGameObjectTree(GameObject* root) {
  // The lists of one teardown are kept for the next; a callback below may start another.
  if (m_DestroyDepth == m_DestroyScratch.size())
    m_DestroyScratch.push_back(std::make_unique<DestroyScratch>());
  // A nested teardown takes the next slot: the outer one uses 0, a DestroyImmediate inside its
  // OnDestroy uses 1. The slots are held by pointer, so this reference survives the vector
  // growing.
  DestroyScratch& scratch = *m_DestroyScratch[m_DestroyDepth++];
  struct Leave {
    Scene& scene;
    DestroyScratch& scratch;
    ~Leave() {
      scratch.refs.clear();
      --scene.m_DestroyDepth;
    }
  } leave{*this, scratch};
  // Collect the subtree first: callbacks below may reshape the hierarchy.
  auto& tree = scratch.tree;
  auto& stack = scratch.stack;
  auto& refs = scratch.refs;
  tree.clear();
  stack.assign(1, root->transform());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    tree.push_back(t->gameObject());
    // The last child is popped first: a root with children A and B gives root, B, A. Parents still
    // precede their descendants.
    for (Transform* c : t->m_Children) stack.push_back(c);
  }
  refs.assign(tree.begin(), tree.end());
  // The whole subtree is marked before the first callback, so a Destroy on part of it from
  // OnDestroy does nothing.
  for (GameObject* go : tree) go->MarkDestroyRequested();
  for (auto& r : refs) {
    GameObject* go = r.Get();
    if (!go) continue;
    for (auto& c : go->m_Components) {
      c->MarkDestroyRequested();
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        DeactivateNow(b);
        if (b->m_Awoken) SafeCall(b, [b] { b->OnDestroy(); });
      }
    }
  }
  if (!root->lifetime()->object) return;
  root->transform()->DetachFromParent();
  for (auto& r : refs) {
    GameObject* go = r.Get();
    if (!go) continue;
    for (auto& c : go->m_Components)
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->m_Registered) m_Callbacks.Remove(b);
    // Swap-remove from the owner list; the unique_ptr going away deletes the object.
    const size_t idx = go->m_OwnerIndex;
    std::unique_ptr<GameObject> doomed = std::move(m_Objects[idx]);
    // With 5 objects and idx 1, the object from slot 4 moves to slot 1 and its m_OwnerIndex
    // becomes 1. If the doomed object is the last, its slot is already empty and there is nothing
    // to move.
    if (idx + 1 != m_Objects.size()) {
      m_Objects[idx] = std::move(m_Objects.back());
      m_Objects[idx]->m_OwnerIndex = idx;
    }
    m_Objects.pop_back();
    doomed->transform()->m_Children.clear();
  }
}

void Scene::FlushDestroyed() {
  while (!m_PendingDestroy.empty()) {
    // Destroy calls made by callbacks land in m_PendingDestroy, not in the batch being walked, and
    // the outer loop repeats until no more arrive.
    m_DestroyBatch.swap(m_PendingDestroy);
    for (auto& ref : m_DestroyBatch) {
      Object* o = ref.Get();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyGameObjectTree(go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        DestroyComponent(c);
      }
    }
    m_DestroyBatch.clear();
  }
}

void Scene::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  // Only whole root objects can be kept.
  go->transform()->root()->gameObject()->m_KeepOnLoad = true;
}

// Asks the current root, so the answer for a child changes when it is moved under another root.
bool Scene::IsKeptOnLoad(const GameObject* go) const {
  return go && const_cast<Transform*>(go->transform())->root()->gameObject()->m_KeepOnLoad;
}

GameObject* Scene::Find(std::string_view name) const {
  // Pushed in reverse so that the first root, and below it the first child, is popped first. Only
  // active objects can match.
  std::vector<Transform*> stack(m_Roots.rbegin(), m_Roots.rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject* go = t->gameObject();
    if (go->activeInHierarchy() && go->name() == name) return go;
    for (auto it = t->m_Children.rbegin(); it != t->m_Children.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

void Scene::RegisterScene(int index, Builder builder) { m_Builders[index] = std::move(builder); }

// Only notes the index; a later call before the load replaces it.
void Scene::LoadScene(int index) { m_PendingLoad = index; }

void Scene::ProcessPendingLoad() {
  if (m_PendingLoad < 0) return;
  const int index = m_PendingLoad;
  // Cleared before loading, so a LoadScene made by the builder or an Awake is kept for the next
  // call.
  m_PendingLoad = -1;
  LoadSceneNow(index);
}

void Scene::LoadSceneNow(int index) {
  auto it = m_Builders.find(index);
  if (it == m_Builders.end()) {
    Log::Errorf("scene {} is not registered", index);
    return;
  }
  const auto roots = m_Roots;
  for (Transform* r : roots)
    if (!r->gameObject()->m_KeepOnLoad) Destroy(r->gameObject());
  // The old objects get their OnDestroy and are gone before the builder creates new ones. An
  // unregistered index returned earlier and leaves the current scene as it was.
  FlushDestroyed();
  m_LoadedIndex = index;
  BeginBuild();
  it->second(*this);
  EndBuild();
}

}  // namespace engine
