#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/animation_event.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/anim/not_copied.hpp"
#include "platform/core/behaviour.hpp"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// What an Animator is playing right now.
struct AnimatorStateInfo {
  std::string_view name;  // empty without a controller
  int stateIndex = -1;
  // Grows past 1 as the state keeps playing: 2.25 is a quarter into the third loop.
  float normalizedTime = 0.0f;
  float length = 0.0f;  // seconds
  bool loop = false;
  float speed = 1.0f;

  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

// Plays the states of an AnimatorController: a clock per state, triggers that move between
// states by the controller's transitions, and the clips' events. It advances with scaled
// time in Update (unscaled with UnscaledTime).
//
// Every event of a clip fires once per pass over it, in time order, also when one frame
// jumps over several events, loops or states. Events go to `onEvent` first, then to every
// IAnimationEventReceiver component on the animator's object.
//
// A trigger stays set until a transition uses it (while frozen at speed 0 too). Like the
// engines players know, a disabled or deactivated animator forgets its state and triggers
// (unless keepAnimatorStateOnDisable) and starts again from the default state when it comes
// back; pooled copies come out fresh that way.
class Animator : public Behaviour {
  ENGINE_COMPONENT(Animator)

 public:
  using EventCallback = std::function<void(const AnimationEvent&)>;

  float speed = 1.0f;  // 0 freezes time, events and exit times; negative counts as 0
  bool applyRootMotion = false;
  bool keepAnimatorStateOnDisable = false;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // One callback for every event of this animator; may be replaced from inside itself.
  // Not copied to clones: it would call back into the template's owner.
  void SetEventCallback(EventCallback callback);

  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return m_Controller; }
  // Enters the controller's default state with every trigger cleared.
  void set_runtimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
  bool hasController() const { return m_Controller && !m_Controller->states().empty(); }

  // Triggers are used up by the transition they start, on a later advance.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // Jumps to `stateName` at once. Events before `normalizedTime` are skipped for this pass;
  // an event exactly at it fires on the next advance. Only layer 0 exists (-1 means it too).
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
  bool HasState(std::string_view stateName) const;
  // Back to the default state from its start, triggers cleared.
  void Rebind();

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  std::string_view currentStateName() const { return GetCurrentAnimatorStateInfo().name; }
  float normalizedTime() const { return GetCurrentAnimatorStateInfo().normalizedTime; }

  // Moves the clock on by `deltaSeconds` (times speed), firing events and transitions on
  // the way. Update calls it; tests and tools may call it directly.
  void Advance(float deltaSeconds);

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Playback {
    int state = -1;
    double time = 0.0;             // normalized, counts loops
    bool includeStart = false;     // events exactly at `time` are still due
    std::uint32_t generation = 0;  // bumped by every state change
    bool needsRebind = false;
    std::vector<std::uint8_t> triggers;
  };

  void EnsureStarted();
  // No event, root motion or transition can come in the current state: a step only moves
  // the clock.
  bool OnlyTheClockMoves() const;
  void Enter(int state, double normalizedTime);
  // Fires the events of the current state in (from, to]; false when a callback changed the state.
  bool FireEvents(double from, double to);
  void Dispatch(const AnimationEvent& event);
  void ApplyRootMotion(const AnimatorState& s, double from, double to);
  // The normalized time at which `t` can fire, if it can by `end`.
  bool TransitionTime(const AnimatorTransition& t, double end, double& at) const;

  struct Callbacks {
    EventCallback onEvent;
    EventCallback pending;
    bool hasPending = false;
    bool dispatching = false;
  };

  std::shared_ptr<const AnimatorController> m_Controller;
  NotCopied<Playback> m_Play;
  NotCopied<Callbacks> m_Callbacks;
};

}  // namespace engine
