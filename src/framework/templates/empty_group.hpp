#pragma once

#include "framework/event_receivers.hpp"
#include "framework/pool.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"

namespace Tarsk {

// The shape every scene group follows: it puts itself in Pool under its own class.
class EmptyGroup : public engine::Behaviour, public IGroup {
  ENGINE_COMPONENT(EmptyGroup)

 public:
  engine::Ref<engine::GameObject> emptyObject;
  engine::Ref<engine::Transform> emptyTransform;

  void LocateGroup() override { Pool::Set<EmptyGroup>(this); }
  void OnCloned(const engine::CloneMap& map) override {
    emptyObject = map.Remap(emptyObject);
    emptyTransform = map.Remap(emptyTransform);
  }
};

}  // namespace Tarsk
