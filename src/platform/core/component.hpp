#pragma once

#include <memory>

#include "platform/core/object.hpp"

namespace engine {

class GameObject;
class Transform;

// A piece of behaviour or data attached to a GameObject, which owns it.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other) {}
  ~Component() override = default;

  GameObject* gameObject() const { return m_GameObject; }
  Transform* transform() const;

  // Copy for cloning a subtree. Components declare it with ENGINE_COMPONENT; one that
  // cannot be copied leaves the default and is skipped (with an error) by Instantiate.
  virtual std::unique_ptr<Component> CloneComponent() const { return nullptr; }

  // Called on each clone after the whole subtree is copied, so references that pointed
  // inside the template can be redirected to the matching clones.
  virtual void OnCloned(const class CloneMap& map) {}

 private:
  friend class GameObject;
  GameObject* m_GameObject = nullptr;
};

}  // namespace engine

// Declares the copy used when a template subtree is cloned.
#define ENGINE_COMPONENT(Type)                                           \
 public:                                                                 \
  std::unique_ptr<::engine::Component> CloneComponent() const override { \
    return std::make_unique<Type>(*this);                                \
  }                                                                      \
                                                                         \
 private:
