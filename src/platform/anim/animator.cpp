/*
 * Runs a state machine over clip timelines. Advance moves a normalized clock, whose whole part
 * counts completed passes, finds the earliest due transition, raises the events up to it, moves
 * the root and enters the next state with the time left over. Enter and Rebind raise a generation
 * number, by which FireEvents notices that a listener changed the state and the step must end.
 * EnsureStarted enters the default state on first use, so calls that depend on the state or the
 * triggers run it first.
 */
#include "platform/anim/animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_event_receiver.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/safe_call.hpp"
#include "platform/core/time.hpp"
#include "platform/log/log.hpp"

namespace engine {
namespace {
// Guards against controllers whose exit-time transitions chase each other without time passing.
constexpr int kMaxStateChangesPerAdvance = 32;
// A tiny looping clip under a long frame would otherwise raise its events thousands of times.
constexpr std::int64_t kMaxLoopsPerAdvance = 256;
}  // namespace

// State index and trigger flags have meaning for one controller only, so a swap has to rebind.
void Animator::set_runtimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
  m_Controller = std::move(controller);
  Rebind();
}

void Animator::Rebind() {
  Playback& p = m_Play.value;
  p.state = -1;
  p.time = 0.0;
  p.includeStart = false;
  p.needsRebind = false;
  // Raised here as well as in Enter, because without a controller Enter does not run and an event
  // dispatch under way must still notice the change.
  ++p.generation;
  std::fill(p.triggers.begin(), p.triggers.end(), std::uint8_t{0});
  EnsureStarted();
}

void Animator::EnsureStarted() {
  Playback& p = m_Play.value;
  if (p.state >= 0 || !hasController()) return;
  p.triggers.assign(m_Controller->triggers().size(), 0);
  Enter(m_Controller->defaultState(), 0.0);
}

void Animator::Enter(int state, double normalizedTime) {
  Playback& p = m_Play.value;
  p.state = state;
  // Negative and NaN times become 0. Times above 1 are kept: 2.25 enters a looping clip a quarter
  // into its third pass.
  p.time = normalizedTime > 0.0 ? normalizedTime : 0.0;
  // Lets an event lying exactly on the entry time fire; the open lower bound in FireEvents would
  // otherwise skip events at 0.
  p.includeStart = true;
  ++p.generation;
}

void Animator::SetEventCallback(EventCallback callback) {
  Callbacks& c = m_Callbacks.value;
  if (c.dispatching) {
    // The running callback may be the one being replaced: swap once it has returned.
    c.pending = std::move(callback);
    // A flag of its own, since the waiting callback may be empty, which removes the present one.
    c.hasPending = true;
    return;
  }
  c.onEvent = std::move(callback);
}

void Animator::SetTrigger(std::string_view name) {
  // Must come first: starting assigns cleared flags, so a trigger set before it would be lost.
  EnsureStarted();
  const int i = m_Controller ? m_Controller->FindTrigger(name) : -1;
  if (i < 0) {
    Log::Warningf("animator of '{}' has no trigger '{}'", DescribeOwner(this), name);
    return;
  }
  m_Play.value.triggers[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  EnsureStarted();
  const int i = m_Controller ? m_Controller->FindTrigger(name) : -1;
  if (i >= 0) m_Play.value.triggers[static_cast<size_t>(i)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const int i = m_Controller ? m_Controller->FindTrigger(name) : -1;
  const auto& t = m_Play.value.triggers;
  // Being const, this cannot start the animator; until then the flags may be empty, and the size
  // check answers false.
  return i >= 0 && static_cast<size_t>(i) < t.size() && t[static_cast<size_t>(i)] != 0;
}

bool Animator::HasState(std::string_view stateName) const {
  return m_Controller && m_Controller->FindState(stateName) >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (layer != 0 && layer != -1) {
    Log::Warningf("animator of '{}' has only layer 0 (asked for {})", DescribeOwner(this), layer);
    return;
  }
  EnsureStarted();
  const int i = m_Controller ? m_Controller->FindState(stateName) : -1;
  if (i < 0) {
    Log::Warningf("animator of '{}' has no state '{}'", DescribeOwner(this), stateName);
    return;
  }
  // Playing the current state restarts it. From within an event listener, this also ends the step
  // under way.
  Enter(i, std::isfinite(normalizedTime) ? normalizedTime : 0.0);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!hasController() || (layer != 0 && layer != -1)) return info;
  const Playback& p = m_Play.value;
  // Not started yet: report the default state at its start.
  const int index = p.state >= 0 ? p.state : m_Controller->defaultState();
  const AnimatorState& s = m_Controller->state(index);
  info.name = s.name;
  info.stateIndex = index;
  // Not wrapped to [0, 1]: 2.5 is the middle of a loop's third pass.
  info.normalizedTime = p.state >= 0 ? static_cast<float>(p.time) : 0.0f;
  info.length = s.clip.length;
  info.loop = s.clip.loop;
  info.speed = s.speed;
  return info;
}

// Tells whether the transition can happen between the present clock and `end`, and puts the moment
// in `at`. It leaves the trigger set, as another transition may still win; Advance clears it
// afterwards.
bool Animator::TransitionTime(const AnimatorTransition& t, double end, double& at) const {
  const Playback& p = m_Play.value;
  if (t.from != AnimatorController::kAnyState && t.from != p.state) return false;
  if (t.from == AnimatorController::kAnyState && t.to == p.state && !t.canTransitionToSelf) return false;
  if (t.trigger >= 0) {
    const auto ti = static_cast<size_t>(t.trigger);
    if (ti >= p.triggers.size() || !p.triggers[ti]) return false;
  }
  if (!t.hasExitTime) {
    at = p.time;
    return true;
  }
  const AnimationClip& clip = m_Controller->state(p.state).clip;
  const double exit = t.exitTime;
  if (clip.loop && clip.length > 0.0f && exit < 1.0) {
    // Met once in every loop.
    at = std::floor(p.time) + exit;
    // With exit time 0.75, a clock of 2.5 gives 2.75, but 2.9 has passed that point and gives
    // 3.75.
    if (at < p.time) at += 1.0;
  } else {
    // Exit times from 1 up count whole passes and are met once; if already passed, the transition
    // is due now.
    at = std::max(exit, p.time);
  }
  return at <= end;
}

// True when the step can raise no event, move no root and change no state. Unset triggers can be
// ruled out because no listener runs in such a step to set one.
bool Animator::OnlyTheClockMoves() const {
  const Playback& p = m_Play.value;
  const AnimatorState& s = m_Controller->state(p.state);
  if (!s.clip.events().empty()) return false;
  if (applyRootMotion &&
      (s.clip.rootVelocity != Vector3(0.0f) || s.clip.rootAngularVelocity != Vector3(0.0f)))
    return false;
  for (const AnimatorTransition& t : m_Controller->transitions()) {
    if (t.from != AnimatorController::kAnyState && t.from != p.state) continue;
    if (t.trigger < 0) return false;  // an exit time may come
    const auto ti = static_cast<size_t>(t.trigger);
    if (ti < p.triggers.size() && p.triggers[ti]) return false;
  }
  return true;
}

void Animator::Advance(float deltaSeconds) {
  EnsureStarted();
  Playback& p = m_Play.value;
  // Written as negated comparisons so that NaN is turned away too.
  if (p.state < 0 || !(deltaSeconds > 0.0f) || !(speed > 0.0f)) return;
  if (OnlyTheClockMoves()) {
    // An idle loop: the same clock the full step below would reach, without its search.
    const AnimatorState& s = m_Controller->state(p.state);
    const double length = s.clip.length;
    const double remaining = static_cast<double>(deltaSeconds) * speed;
    const double stateSpeed = std::max(s.speed, 0.0f);
    p.includeStart = false;
    p.time = length > 0.0 ? p.time + remaining * stateSpeed / length : std::max(p.time, 1.0);
    return;
  }
  // Held for the whole step: a callback may swap the controller.
  const std::shared_ptr<const AnimatorController> controller = m_Controller;
  const auto& transitions = controller->transitions();
  double remaining = static_cast<double>(deltaSeconds) * speed;

  for (int hop = 0; hop < kMaxStateChangesPerAdvance; ++hop) {
    const AnimatorState& s = controller->state(p.state);
    const double length = s.clip.length;
    const double stateSpeed = std::max(s.speed, 0.0f);
    const double from = p.time;
    // With 0.5 s remaining, state speed 2 and a 4 s clip, the clock rises by 0.25. A clip without
    // length jumps to 1, which meets exit times up to 1.
    const double end = length > 0.0 ? from + remaining * stateSpeed / length : std::max(from, 1.0);

    // The earliest transition wins; on a tie, any-state transitions come first, then the
    // state's own, each in authored order.
    const AnimatorTransition* best = nullptr;
    double bestAt = 0.0;
    for (int pass = 0; pass < 2; ++pass) {
      for (const AnimatorTransition& t : transitions) {
        if ((t.from == AnimatorController::kAnyState) != (pass == 0)) continue;
        double at = 0.0;
        if (TransitionTime(t, end, at) && (!best || at < bestAt)) {
          best = &t;
          bestAt = at;
        }
      }
    }

    const double stop = best ? bestAt : end;
    // The listener's change has already set a new state and clock; going on would overwrite them
    // with values of the old state.
    if (!FireEvents(from, stop)) return;
    // Comes after the events, so listeners see the object where it stood before this stretch.
    ApplyRootMotion(s, from, stop);
    if (!best) {
      // FireEvents may have left the clock at the last event it raised.
      p.time = end;
      return;
    }
    // Takes off the seconds used up to the transition: with 1 s remaining, state speed 2 and a 4 s
    // clip, 0.25 on the clock costs 0.5 s and leaves 0.5 s for the next state. A clip without
    // length costs nothing.
    if (length > 0.0 && stateSpeed > 0.0)
      remaining = std::max(0.0, remaining - (stop - from) * length / stateSpeed);
    // Only the winner's trigger is used up; others stay set for later states.
    if (best->trigger >= 0) p.triggers[static_cast<size_t>(best->trigger)] = 0;
    Enter(best->to, best->offset);
  }
  // The time still left is dropped, and the next step goes on from the state entered last.
  Log::Warningf("animator of '{}' changed state {} times in one step; its transitions loop",
                DescribeOwner(this), kMaxStateChangesPerAdvance);
}

bool Animator::FireEvents(double from, double to) {
  Playback& p = m_Play.value;
  const bool includeStart = p.includeStart;
  // Cleared before any listener runs, because a listener calling Play sets it again for the new
  // state.
  p.includeStart = false;
  const AnimationClip& clip = m_Controller->state(p.state).clip;
  const auto& events = clip.events();
  if (events.empty()) return true;
  const std::uint32_t generation = p.generation;
  auto due = [&](double t) { return (t > from || (includeStart && t == from)) && t <= to; };

  // A clip that does not loop has one pass; a looping one a pass per loop, numbered k.
  std::int64_t first = 0;
  std::int64_t last = 0;
  if (clip.loop && clip.length > 0.0f) {
    first = static_cast<std::int64_t>(std::floor(from));
    last = static_cast<std::int64_t>(std::floor(to));
    // Skips the oldest passes of a huge step: one reaching loop 1000 begins at loop 744.
    first = std::max(first, last - kMaxLoopsPerAdvance);
  }
  for (std::int64_t k = first; k <= last; ++k) {
    for (size_t i = 0; i < events.size(); ++i) {
      // For a step from 1.9 to 2.3, an event at 0.2 gives 1.2 in pass 1, which is not due, and 2.2
      // in pass 2, which is.
      const double t = static_cast<double>(k) + clip.NormalizedTimeOf(events[i]);
      if (!due(t)) continue;
      p.time = t;  // a listener reading the clock sees the event's own time
      Dispatch(events[i]);
      if (p.generation != generation) return false;
    }
  }
  return true;
}

// Calls the callback first, then the receivers on the object. An event raised while the callback
// runs skips the callback but still reaches the receivers. A state change by one listener does not
// keep this event from the rest, since the generation is compared only after the return.
void Animator::Dispatch(const AnimationEvent& event) {
  Callbacks& c = m_Callbacks.value;
  if (c.onEvent && !c.dispatching) {
    c.dispatching = true;
    SafeCall(this, [&] { c.onEvent(event); });
    c.dispatching = false;
    // The replacement starts with the next event.
    if (c.hasPending) {
      c.onEvent = std::move(c.pending);
      c.pending = nullptr;
      c.hasPending = false;
    }
  }
  GameObject* go = gameObject();
  if (!go) return;
  // Index loop: a receiver may add components.
  const auto& components = go->components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* component = components[i].get();
    // An earlier listener of this same event may have asked for its destruction.
    if (component->IsDestroyRequested()) continue;
    if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(component))
      SafeCall(component, [&] { receiver->OnAnimationEvent(event); });
  }
}

void Animator::ApplyRootMotion(const AnimatorState& s, double from, double to) {
  const AnimationClip& clip = s.clip;
  if (!applyRootMotion || clip.length <= 0.0f || to <= from) return;
  if (clip.rootVelocity == Vector3(0.0f) && clip.rootAngularVelocity == Vector3(0.0f)) return;
  // A clip that does not loop stops moving the root at its end.
  const double a = clip.loop ? from : std::min(from, 1.0);
  const double b = clip.loop ? to : std::min(to, 1.0);
  // From 0.75 to 1.5 in a 2 s clip is 1.5 s of motion when looping, but 0.5 s when not.
  const auto seconds = static_cast<float>((b - a) * clip.length);
  if (seconds <= 0.0f) return;
  Transform* t = transform();
  if (!t) return;
  // Moved before turning, so the velocity follows the rotation held at the start of the stretch.
  t->set_position(t->position() + t->rotation() * (clip.rootVelocity * seconds));
  if (clip.rootAngularVelocity != Vector3(0.0f))
    t->set_localRotation(t->localRotation() * Euler(clip.rootAngularVelocity * seconds));
}

void Animator::Update() {
  Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::OnEnable() {
  if (m_Play.value.needsRebind) Rebind();
}

void Animator::OnDisable() {
  // Only marks the reset; the old state stays readable until OnEnable carries it out.
  if (!keepAnimatorStateOnDisable) m_Play.value.needsRebind = true;
}

}  // namespace engine
