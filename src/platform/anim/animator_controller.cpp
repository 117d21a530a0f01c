/*
 * Builds the tables of states, triggers and transitions, and links them by index. The
 * Add…Transition methods turn names into indexes and pass them to Add, which does the checks
 * shared by every transition. States therefore have to be added before the transitions that name
 * them, while triggers are created on first use.
 */
#include "platform/anim/animator_controller.hpp"

#include "platform/log/log.hpp"

namespace engine {

// Reusing the index on a repeated name keeps the transitions and the default state that refer to
// it valid. The state's old speed and clip contents are dropped, and a negative length becomes 0.
int AnimatorController::AddState(std::string_view stateName, float length, bool loop) {
  int index = FindState(stateName);
  if (index < 0) {
    index = static_cast<int>(m_States.size());
    m_States.emplace_back();
  }
  AnimatorState& s = m_States[static_cast<size_t>(index)];
  s = AnimatorState{};
  s.name = std::string(stateName);
  s.clip.name = s.name;
  s.clip.length = length < 0.0f ? 0.0f : length;
  s.clip.loop = loop;
  return index;
}

// The pointer leads into m_States, so adding a state with a new name may invalidate it.
AnimationClip* AnimatorController::clip(std::string_view stateName) {
  const int i = FindState(stateName);
  return i < 0 ? nullptr : &m_States[static_cast<size_t>(i)].clip;
}

int AnimatorController::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < m_States.size(); ++i)
    if (m_States[i].name == stateName) return static_cast<int>(i);
  return -1;
}

void AnimatorController::set_defaultState(std::string_view stateName) {
  const int i = FindState(stateName);
  if (i < 0) {
    Log::Warningf("animator controller '{}' has no state '{}'", name, stateName);
    return;
  }
  // Reached only for a known name; an unknown one leaves the earlier default in force.
  m_Default = i;
}

int AnimatorController::AddTrigger(std::string_view triggerName) {
  const int found = FindTrigger(triggerName);
  if (found >= 0) return found;
  m_Triggers.emplace_back(triggerName);
  return static_cast<int>(m_Triggers.size()) - 1;
}

int AnimatorController::FindTrigger(std::string_view triggerName) const {
  for (size_t i = 0; i < m_Triggers.size(); ++i)
    if (m_Triggers[i] == triggerName) return static_cast<int>(i);
  return -1;
}

AnimatorTransition* AnimatorController::Add(int from, std::string_view to, std::string_view trigger,
                                            bool hasExitTime, float exitTime) {
  // Resolved before the trigger is touched, so a rejected transition adds no trigger.
  const int toIndex = FindState(to);
  if (toIndex < 0) {
    Log::Warningf("animator controller '{}' has no state '{}'", name, to);
    return nullptr;
  }
  AnimatorTransition t;
  t.from = from;
  t.to = toIndex;
  t.trigger = trigger.empty() ? -1 : AddTrigger(trigger);
  // With no trigger the exit time is forced on: AddTransition("A", "B") stores trigger -1,
  // hasExitTime true and exitTime 1.
  t.hasExitTime = hasExitTime || t.trigger < 0;
  t.exitTime = exitTime < 0.0f ? 0.0f : exitTime;
  m_Transitions.push_back(t);
  return &m_Transitions.back();
}

AnimatorTransition* AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                                      std::string_view trigger) {
  const int fromIndex = FindState(from);
  if (fromIndex < 0) {
    Log::Warningf("animator controller '{}' has no state '{}'", name, from);
    return nullptr;
  }
  return Add(fromIndex, to, trigger, false, 1.0f);
}

AnimatorTransition* AnimatorController::AddAnyStateTransition(std::string_view to, std::string_view trigger) {
  return Add(kAnyState, to, trigger, false, 1.0f);
}

AnimatorTransition* AnimatorController::AddExitTransition(std::string_view from, std::string_view to,
                                                          float exitTime) {
  const int fromIndex = FindState(from);
  if (fromIndex < 0) {
    Log::Warningf("animator controller '{}' has no state '{}'", name, from);
    return nullptr;
  }
  return Add(fromIndex, to, {}, true, exitTime);
}

}  // namespace engine
