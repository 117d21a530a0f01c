/*
 * Provides a controller that listens to the framework's events and lifecycle calls and writes each
 * one to a shared list, so that tests can compare order and count. It can also be told to throw or
 * to raise a further event while handling one.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_receivers.hpp"

namespace test {

// Records every call it receives, as "name.Call" or "name:EVENT".
inline std::vector<std::string>& Calls() {
  // A static inside an inline function is one object for the whole program, so the fixture, the
  // probes and the tests share this list.
  static std::vector<std::string> calls;
  return calls;
}

class ProbeController : public Tarsk::BaseController,
                        public Tarsk::IController,
                        public Tarsk::IEventListener,
                        public Tarsk::IEventAwake,
                        public Tarsk::IEventStart,
                        public Tarsk::IEventUpdate,
                        public Tarsk::IEventFixedUpdate,
                        public Tarsk::IEventLateUpdate,
                        public Tarsk::IEventPauseApp,
                        public Tarsk::IEventQuitApp {
  ENGINE_COMPONENT(ProbeController)

 public:
  std::string label = "probe";
  // Optional reaction: raise another event from inside the handler.
  std::string onEvent, raiseInside;
  bool throwOnEvent = false;
  bool located = false;

  void LocateController() override {
    located = true;
    // Filed under one key for all probes, so with several of them the last one located is what Get
    // returns.
    Tarsk::Controllers::Add<ProbeController>(this);
  }
  void OnEventRaise(std::string_view e, const Tarsk::EventParam&) override {
    // Recorded before the throw and the nested raise, so a failing listener still leaves its entry
    // and an outer event precedes the one raised inside it.
    Calls().push_back(label + ":" + std::string(e));
    if (throwOnEvent) throw std::runtime_error("listener failed");
    if (!onEvent.empty() && e == onEvent) Tarsk::EventController::RaiseEvent(raiseInside);
  }
  void BehaviourAwake() override { Calls().push_back(label + ".Awake"); }
  void BehaviourStart() override { Calls().push_back(label + ".Start"); }
  void BehaviourUpdate(float) override { Calls().push_back(label + ".Update"); }
  void BehaviourFixedUpdate(float) override { Calls().push_back(label + ".FixedUpdate"); }
  void BehaviourLateUpdate(float) override { Calls().push_back(label + ".LateUpdate"); }
  void BehaviourPauseApp(bool p) override { Calls().push_back(label + (p ? ".Pause" : ".Resume")); }
  void BehaviourQuitApp() override { Calls().push_back(label + ".Quit"); }
};

inline int CountOf(const std::string& entry) {
  int n = 0;
  // The comparison adds 1 for an exact match and 0 otherwise: with "p.Start", "p.Update",
  // "p.Update" recorded, asking for "p.Update" gives 2.
  for (const auto& c : Calls()) n += c == entry;
  return n;
}

}  // namespace test
