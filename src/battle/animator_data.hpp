#pragma once

#include <functional>
#include <string_view>

#include "platform/anim/animation_event_receiver.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"

namespace Tarsk {

// What ships, crews and the power bar drive their animations through. Clip events call
// OnAnimationEvent with their int; the current user listens through animationEvent.
class AnimatorData : public engine::Behaviour, public engine::IAnimationEventReceiver {
  ENGINE_COMPONENT(AnimatorData)

 public:
  engine::Ref<engine::Animator> animator;
  std::function<void(int)> animationEvent;

  void SetTrigger(std::string_view name) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(name);
  }
  void PlayAnimation(std::string_view state, float normalizedTime) {
    if (engine::Animator* a = animator.Get()) a->Play(state, 0, normalizedTime);
  }
  void SetSpeed(float speed) {
    if (engine::Animator* a = animator.Get()) a->speed = speed;
  }
  void SetActive(bool on) {
    if (engine::Animator* a = animator.Get()) a->set_enabled(on);
  }
  void SetApplyRootMotion(bool on) {
    if (engine::Animator* a = animator.Get()) a->applyRootMotion = on;
  }
  void SetCallback(std::function<void(int)> callback) { animationEvent = std::move(callback); }
  void OnAnimationEvent(int value) {
    // Copied: the listener often replaces itself for the next animation.
    if (auto callback = animationEvent) callback(value);
  }
  void OnAnimationEvent(const engine::AnimationEvent& event) override {
    OnAnimationEvent(event.intParameter);
  }

  void OnCloned(const engine::CloneMap& map) override { animator = map.Remap(animator); }
};

}  // namespace Tarsk
