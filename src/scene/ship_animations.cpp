/*
 * Builds three animation state machines in code, each on its first request, and hands the same
 * instance to every later caller. A state named by a trigger can be entered from any other; the
 * short ones then exit to the looping default state. All timed events carry one name, so a
 * receiver has to know from the playing clip what has happened.
 */
#include "scene/ship_animations.hpp"

namespace skarrow::scene {

namespace {
constexpr const char* kEvent = "OnAnimationEvent";
}

std::shared_ptr<const engine::AnimatorController> ShipAnimations::Hull() {
  // A function-local static is built once, even with concurrent first calls. The result is const
  // because all ships share it.
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("shipIdleRun", 4.0f, true);
    c->AddState("hit", 0.6f, false);
    c->clip("hit")->AddEvent(0.25f, kEvent);
    c->AddState("dead", kSinkSeconds, false);
    c->clip("dead")->rootVelocity = {0.0f, -7.0f, 0.0f};
    c->clip("dead")->rootAngularVelocity = {4.0f, 0.0f, 6.0f};
    // Length and event use the same constant, so the event comes at the clip's end. At 7 units a
    // second for 3 seconds the hull goes down 21 units.
    c->clip("dead")->AddEvent(kSinkSeconds, kEvent);
    c->AddState("bossdead", kBossSinkSeconds, false);
    c->clip("bossdead")->rootVelocity = {0.0f, -5.0f, 0.0f};
    c->clip("bossdead")->AddEvent(kBossSinkSeconds, kEvent);
    c->AddState("bossrevive", 1.0f, false);
    c->clip("bossrevive")->AddEvent(1.0f, kEvent);
    c->AddState("win", 1.0f, false);
    c->set_defaultState("shipIdleRun");
    c->AddAnyStateTransition("hit", "hit");
    c->AddExitTransition("hit", "shipIdleRun");
    // Neither sinking state has an exit transition, so a sunk hull does not drift back to idling;
    // another trigger, such as bossrevive, has to move it on.
    c->AddAnyStateTransition("dead", "dead");
    c->AddAnyStateTransition("bossdead", "bossdead");
    c->AddAnyStateTransition("bossrevive", "bossrevive");
    c->AddExitTransition("bossrevive", "shipIdleRun");
    c->AddAnyStateTransition("win", "win");
    c->AddExitTransition("win", "shipIdleRun");
    return std::shared_ptr<const engine::AnimatorController>(std::move(c));
  }();
  return controller;
}

std::shared_ptr<const engine::AnimatorController> ShipAnimations::Gunner() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("idle", 2.0f, true);
    c->AddState("attack", 0.6f, false);
    c->clip("attack")->AddEvent(kGunnerFireAt, kEvent);
    c->set_defaultState("idle");
    c->AddAnyStateTransition("attack", "attack");
    c->AddExitTransition("attack", "idle");
    return std::shared_ptr<const engine::AnimatorController>(std::move(c));
  }();
  return controller;
}

std::shared_ptr<const engine::AnimatorController> ShipAnimations::Crew() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("idle", 3.0f, true);
    c->AddState("win", 1.2f, false);
    c->set_defaultState("idle");
    c->AddAnyStateTransition("win", "win");
    c->AddExitTransition("win", "idle");
    return std::shared_ptr<const engine::AnimatorController>(std::move(c));
  }();
  return controller;
}

}  // namespace skarrow::scene
