#pragma once

#include "framework/base_behaviour.hpp"
#include "framework/controllers.hpp"
#include "framework/event_receivers.hpp"
#include "framework/pool.hpp"
#include "platform/core/game_object.hpp"

namespace Tarsk {

// Base of every controller: its activity is its own object's active flag, and the shared
// objects of the game are one static call away. Each accessor answers its override slot
// when one is set, otherwise the registry entry. The accessors of the game's records and
// groups are added beside the types they return.
class BaseController : public BaseBehaviour, public virtual IEventBehaviour {
 public:
  BaseController() = default;
  BaseController(const BaseController& other) : BaseBehaviour(other) {}

  bool IsActive() override { return gameObject() && gameObject()->activeSelf(); }

 protected:
  // The lookup every accessor shares: the override slot wins over the registry.
  template <class T>
  static T* FromPool(T* overrideSlot) {
    return overrideSlot ? overrideSlot : Pool::Get<T>();
  }
};

}  // namespace Tarsk
