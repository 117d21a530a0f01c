/*
 * Keeps each object's cached hierarchy activation current and has its behaviours told when it
 * changes. SetActive works in two passes: RefreshActiveInHierarchy first settles the flags and
 * callback lists of the affected subtree, then PropagateActivation asks the scene to activate or
 * deactivate the behaviours there. Callbacks therefore run against flags that are already up to
 * date.
 */
#include "platform/core/game_object.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "platform/core/behaviour.hpp"
#include "platform/core/scene.hpp"

namespace engine {

GameObject::GameObject(Scene* scene, std::string name) : m_Scene(scene) {
  set_name(std::move(name));
  auto t = std::make_unique<Transform>();
  m_Transform = t.get();
  t->m_GameObject = this;
  // The Transform bypasses Attach and takes index 0, which RemoveDestroyedComponents relies on.
  m_Components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (active == m_ActiveSelf) return;
  // Taken before the flag changes: under an inactive parent the hierarchy state stays false either
  // way, and then no callback is due.
  const bool wasActive = activeInHierarchy();
  m_ActiveSelf = active;
  RefreshActiveInHierarchy();
  OnHierarchyActivationMaybeChanged(wasActive);
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = m_Transform->parent();
  // Uses the parent's cached flag, so a parent must be refreshed before its children, as the
  // recursion below does.
  const bool now = m_ActiveSelf && (!parent || parent->gameObject()->m_ActiveInHierarchy);
  if (now == m_ActiveInHierarchy) return;  // nothing below depends on anything else here
  m_ActiveInHierarchy = now;
  if (m_Scene)
    for (const auto& c : m_Components)
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->m_Listed) m_Scene->RefreshCallbacks(b);
  for (Transform* child : m_Transform->children()) child->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::OnHierarchyActivationMaybeChanged(bool wasActive) {
  const bool now = activeInHierarchy();
  if (now != wasActive) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
  if (nowActive) {
    if (m_Scene) m_Scene->RequestActivation(this);
  } else {
    // Index loop: OnDisable may add components.
    for (size_t i = 0; i < m_Components.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(m_Components[i].get())) m_Scene->DeactivateNow(b);
  }
  // Children that are inactive by themselves stay inactive either way. The callbacks may
  // reshape the children, so the walk goes over a copy (on the stack when it is small).
  const auto& live = m_Transform->children();
  constexpr size_t kOnStack = 16;
  std::array<Transform*, kOnStack> small{};
  std::vector<Transform*> large;
  std::span<Transform* const> children;
  if (live.size() <= kOnStack) {
    std::copy(live.begin(), live.end(), small.begin());
    children = std::span<Transform* const>(small.data(), live.size());
  } else {
    large = live;
    children = large;
  }
  for (Transform* c : children) {
    GameObject* go = c->gameObject();
    // An earlier callback in this loop may have toggled the child again, so its state must still
    // match the one being announced.
    if (go->m_ActiveSelf && go->activeInHierarchy() == nowActive) go->PropagateActivation(nowActive);
  }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->m_GameObject = this;
  Component* raw = c.get();
  m_Components.push_back(std::move(c));
  if (auto* b = dynamic_cast<Behaviour*>(raw)) {
    m_Scene->RegisterBehaviour(b);
    // On an inactive object nothing is requested yet; PropagateActivation does it when the object
    // becomes active.
    if (activeInHierarchy()) m_Scene->RequestActivation(this);
  }
}

void GameObject::RemoveDestroyedComponents() {
  // Runs backwards so that an erase shifts only components already checked: with three components,
  // i is 2, then 1.
  for (size_t i = m_Components.size(); i-- > 1;)  // index 0 is the Transform, never removed alone
    if (m_Components[i]->IsDestroyRequested())
      m_Components.erase(m_Components.begin() + static_cast<long>(i));
}

}  // namespace engine
