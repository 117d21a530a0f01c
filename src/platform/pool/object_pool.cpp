/*
 * Keeps inactive copies of each template in a free list filed under the template's instance ID.
 * Spawn takes a copy from that list or instantiates one, and notes it in m_Live; Despawn uses that
 * note to find the list the copy goes back to.
 */
#include "platform/pool/object_pool.hpp"

#include <algorithm>

namespace engine {

void ObjectPool::MadeOne(Slot& slot) {
  // Doubling keeps reallocations rare: with room for 4, the fifth copy reserves max(5, 8) = 8.
  if (++slot.made > slot.free.capacity()) slot.free.reserve(std::max(slot.made, 2 * slot.free.capacity()));
}

void ObjectPool::Prewarm(const GameObject& original, int count) {
  Slot& slot = m_Slots[original.GetInstanceID()];
  // The total includes copies handed out, so after 3 were made a count of 5 adds 2. A negative
  // count adds none.
  while (slot.made < static_cast<std::size_t>(std::max(count, 0))) {
    // Beside the original, so a copy goes with whatever holds the original.
    GameObject* go = m_Scene.Instantiate(original, original.transform()->parent());
    go->SetActive(false);
    MadeOne(slot);
    slot.free.emplace_back(go);
  }
}

GameObject* ObjectPool::Spawn(const GameObject& original, Transform* parent) {
  Slot& slot = m_Slots[original.GetInstanceID()];
  GameObject* go = nullptr;
  // Entries whose object was destroyed while it lay in the list come back null and are dropped
  // here.
  while (!slot.free.empty() && !go) {
    go = slot.free.back().Get();
    slot.free.pop_back();
  }
  if (go) {
    // The parent goes first, so the world pose set next holds under it.
    go->transform()->SetParent(parent, false);
    go->transform()->set_position(original.transform()->position());
    go->transform()->set_rotation(original.transform()->rotation());
    go->transform()->set_localScale(original.transform()->localScale());
  } else {
    go = m_Scene.Instantiate(original, parent);
    MadeOne(slot);
  }
  go->SetActive(true);
  m_Live.push_back({Ref<GameObject>(go), go->GetInstanceID(), original.GetInstanceID()});
  return go;
}

void ObjectPool::Despawn(GameObject* copy) {
  if (!copy) return;
  const InstanceId id = copy->GetInstanceID();
  auto it = std::find_if(m_Live.begin(), m_Live.end(), [id](const Live& l) { return l.copyId == id; });
  if (it == m_Live.end()) {
    m_Scene.Destroy(copy);
    return;
  }
  copy->SetActive(false);
  // Must precede the erase, which invalidates the iterator.
  m_Slots[it->original].free.emplace_back(copy);
  // Copies destroyed while handed out go too.
  m_Live.erase(
      std::remove_if(m_Live.begin(), m_Live.end(), [id](const Live& l) { return !l.copy || l.copyId == id; }),
      m_Live.end());
}

void ObjectPool::DespawnAll() {
  // Despawn erases from m_Live, so the loop walks a separate list.
  std::vector<Ref<GameObject>> live;
  live.reserve(m_Live.size());
  for (const Live& l : m_Live) live.push_back(l.copy);
  for (const auto& r : live)
    if (GameObject* go = r.Get()) Despawn(go);
  m_Live.clear();
}

int ObjectPool::FreeCount(const GameObject& original) const {
  auto it = m_Slots.find(original.GetInstanceID());
  if (it == m_Slots.end()) return 0;
  return static_cast<int>(std::count_if(it->second.free.begin(), it->second.free.end(),
                                        [](const Ref<GameObject>& r) { return static_cast<bool>(r); }));
}

int ObjectPool::LiveCount() const {
  return static_cast<int>(
      std::count_if(m_Live.begin(), m_Live.end(), [](const Live& l) { return static_cast<bool>(l.copy); }));
}

}  // namespace engine
