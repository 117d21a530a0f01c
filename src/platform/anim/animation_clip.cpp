/*
 * Keeps the events in time order as they are added and converts between seconds and the normalized
 * timeline, using the length the clip has at the moment of the call.
 */
#include "platform/anim/animation_clip.hpp"

#include <algorithm>

namespace engine {

AnimationClip& AnimationClip::AddEvent(AnimationEvent event) {
  // Finds the first later event: adding 0.5 to 0.2, 0.5, 0.9 inserts just before 0.9.
  auto at = std::upper_bound(m_Events.begin(), m_Events.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  m_Events.insert(at, std::move(event));
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float seconds, std::string_view functionName, int intParameter) {
  AnimationEvent e;
  e.time = seconds;
  e.functionName = std::string(functionName);
  e.intParameter = intParameter;
  return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::AddEventAtNormalizedTime(float normalized, std::string_view functionName,
                                                       int intParameter) {
  return AddEvent(normalized * std::max(length, 0.0f), functionName, intParameter);
}

float AnimationClip::NormalizedTimeOf(const AnimationEvent& event) const {
  if (length <= 0.0f) return 0.0f;
  // An event beyond the end counts as lying on it: 3 s in a 2 s clip gives 1.
  return std::clamp(event.time / length, 0.0f, 1.0f);
}

}  // namespace engine
