#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_event.hpp"
#include "platform/core/math.hpp"

namespace engine {

// The timing of one animation: its length, whether it loops and the events it raises.
// Poses are not simulated; the game only needs the clock, the events and, for sinking and
// similar moves, a steady root motion.
class AnimationClip {
 public:
  std::string name;
  float length = 1.0f;  // seconds; 0 means the clip completes at once
  bool loop = false;
  // What the clip would do to the object's root, per second in its local frame; applied
  // only while the animator's applyRootMotion is on.
  Vector3 rootVelocity{0.0f};
  Vector3 rootAngularVelocity{0.0f};  // degrees per second

  // Events stay sorted by time; events at the same time keep the order they were added in.
  AnimationClip& AddEvent(AnimationEvent event);
  AnimationClip& AddEvent(float seconds, std::string_view functionName, int intParameter = 0);
  // `normalized` is converted with the clip's present length.
  AnimationClip& AddEventAtNormalizedTime(float normalized, std::string_view functionName,
                                          int intParameter = 0);
  const std::vector<AnimationEvent>& events() const { return m_Events; }
  void ClearEvents() { m_Events.clear(); }

  // Where an event sits on the clip's [0, 1] timeline.
  float NormalizedTimeOf(const AnimationEvent& event) const;

 private:
  std::vector<AnimationEvent> m_Events;
};

}  // namespace engine
