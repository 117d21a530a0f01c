#include "platform/pool/object_pool.hpp"

#include <algorithm>

namespace engine {

GameObject* ObjectPool::Spawn(const GameObject& original, Transform* parent) {
  Slot& slot = m_Slots[original.GetInstanceID()];
  GameObject* go = nullptr;
  while (!slot.free.empty() && !go) {
    go = slot.free.back().Get();
    slot.free.pop_back();
  }
  if (go) {
    go->transform()->SetParent(parent, false);
    go->transform()->set_position(original.transform()->position());
    go->transform()->set_rotation(original.transform()->rotation());
    go->transform()->set_localScale(original.transform()->localScale());
  } else {
    go = m_Scene.Instantiate(original, parent);
  }
  go->SetActive(true);
  m_Live[go->GetInstanceID()] = original.GetInstanceID();
  m_LiveRefs.emplace_back(go);
  return go;
}

void ObjectPool::Despawn(GameObject* copy) {
  if (!copy) return;
  auto it = m_Live.find(copy->GetInstanceID());
  if (it == m_Live.end()) {
    m_Scene.Destroy(copy);
    return;
  }
  copy->SetActive(false);
  m_Slots[it->second].free.emplace_back(copy);
  m_Live.erase(it);
  m_LiveRefs.erase(std::remove_if(m_LiveRefs.begin(), m_LiveRefs.end(),
                                  [copy](const Ref<GameObject>& r) { return !r || r.Get() == copy; }),
                   m_LiveRefs.end());
}

void ObjectPool::DespawnAll() {
  const auto live = m_LiveRefs;
  for (const auto& r : live)
    if (GameObject* go = r.Get()) Despawn(go);
  m_LiveRefs.clear();
}

int ObjectPool::FreeCount(const GameObject& original) const {
  auto it = m_Slots.find(original.GetInstanceID());
  if (it == m_Slots.end()) return 0;
  return static_cast<int>(std::count_if(it->second.free.begin(), it->second.free.end(),
                                        [](const Ref<GameObject>& r) { return static_cast<bool>(r); }));
}

int ObjectPool::LiveCount() const {
  return static_cast<int>(std::count_if(m_LiveRefs.begin(), m_LiveRefs.end(),
                                        [](const Ref<GameObject>& r) { return static_cast<bool>(r); }));
}

}  // namespace engine
