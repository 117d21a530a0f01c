#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/transform.hpp"

namespace engine {

class Scene;

// A node of the scene: a name, an active flag, a Transform and its other components.
// Created and owned by a Scene.
class GameObject : public Object {
 public:
  GameObject(Scene* scene, std::string name);
  ~GameObject() override;

  Scene* scene() const { return m_Scene; }
  Transform* transform() const { return m_Transform; }

  bool activeSelf() const { return m_ActiveSelf; }
  // Kept up to date on every change of an active flag or a parent up the tree.
  bool activeInHierarchy() const { return m_ActiveInHierarchy; }
  void SetActive(bool active);

  int layer() const { return m_Layer; }
  void set_layer(int layer) { m_Layer = layer; }
  const std::string& tag() const { return m_Tag; }
  void set_tag(std::string tag) { m_Tag = std::move(tag); }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : m_Components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
    return nullptr;
  }

  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : m_Components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
  }

  // Depth-first, this object first, children in order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : m_Transform->children())
      if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents<T>(out);
    for (Transform* child : m_Transform->children())
      child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
  }

  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = m_Transform; t; t = t->parent())
      if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Engine;

  void Attach(std::unique_ptr<Component> c);
  // Delivers Awake/OnEnable/OnDisable to the subtree after its hierarchy activation may
  // have changed from `wasActive`.
  void OnHierarchyActivationMaybeChanged(bool wasActive);
  void PropagateActivation(bool nowActive);
  // Recomputes the cached hierarchy activation here and below, where it changed, and moves
  // the behaviours there in or out of the engine's callback lists.
  void RefreshActiveInHierarchy();
  void RemoveDestroyedComponents();

  Scene* m_Scene;
  Transform* m_Transform = nullptr;
  bool m_ActiveSelf = true;
  bool m_ActiveInHierarchy = true;
  int m_Layer = 0;
  bool m_KeepOnLoad = false;
  bool m_ActivationQueued = false;
  size_t m_OwnerIndex = 0;
  std::string m_Tag = "Untagged";
  std::vector<std::unique_ptr<Component>> m_Components;
};

}  // namespace engine
