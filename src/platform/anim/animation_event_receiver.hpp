#pragma once

#include "platform/anim/animation_event.hpp"

namespace engine {

// Implemented by components that take the animation events of the Animator on their own
// object. The animator finds them on its object each time, so a cloned object's events
// reach the clone's components without any wiring.
class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine
