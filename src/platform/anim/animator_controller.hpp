#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.hpp"

namespace engine {

// One state of a controller: the clip it plays and how fast.
struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.0f;  // multiplies the animator's speed; 0 holds the state still
};

// A move from one state (or from any state) to another. It happens when its trigger is set
// and, if it has an exit time, once the state's normalized time reaches that time.
struct AnimatorTransition {
  int from = -1;     // state index, or AnimatorController::kAnyState
  int to = 0;        // state index
  int trigger = -1;  // trigger index, or -1 for none
  bool hasExitTime = false;
  // Normalized. Below 1 on a looping state it is met once per loop; otherwise it is met
  // once the state has run that far.
  float exitTime = 1.0f;
  float offset = 0.0f;  // normalized time the destination starts from
  // An any-state transition may restart the state it leads to.
  bool canTransitionToSelf = true;
};

// The states, triggers and transitions of an animated object: an asset shared by every
// Animator that plays it (all copies of a ship template share one).
class AnimatorController {
 public:
  static constexpr int kAnyState = -1;

  std::string name;

  // Returns the state's index; a name already present is replaced in place.
  int AddState(std::string_view stateName, float length, bool loop);
  AnimatorState& state(int index) { return m_States[static_cast<size_t>(index)]; }
  const AnimatorState& state(int index) const { return m_States[static_cast<size_t>(index)]; }
  // Shorthand for adding events while authoring; null when there is no such state.
  AnimationClip* clip(std::string_view stateName);
  int FindState(std::string_view stateName) const;
  const std::vector<AnimatorState>& states() const { return m_States; }

  // The state entered on start and after a rebind; the first added state unless set.
  void set_defaultState(std::string_view stateName);
  int defaultState() const { return m_States.empty() ? -1 : m_Default; }

  int AddTrigger(std::string_view triggerName);  // finds or adds
  int FindTrigger(std::string_view triggerName) const;
  const std::vector<std::string>& triggers() const { return m_Triggers; }

  // Authoring by name. An empty trigger with no exit time would fire at once for ever, so
  // such a transition waits for the end of the state instead. Unknown states are logged and
  // give null. The pointer is valid until the next transition is added.
  AnimatorTransition* AddTransition(std::string_view from, std::string_view to,
                                    std::string_view trigger = {});
  AnimatorTransition* AddAnyStateTransition(std::string_view to, std::string_view trigger);
  // Leaves `from` when it reaches `exitTime` (the end of the clip by default).
  AnimatorTransition* AddExitTransition(std::string_view from, std::string_view to, float exitTime = 1.0f);
  const std::vector<AnimatorTransition>& transitions() const { return m_Transitions; }

 private:
  AnimatorTransition* Add(int from, std::string_view to, std::string_view trigger, bool hasExitTime,
                          float exitTime);

  std::vector<AnimatorState> m_States;
  std::vector<std::string> m_Triggers;
  std::vector<AnimatorTransition> m_Transitions;
  int m_Default = 0;
};

}  // namespace engine
