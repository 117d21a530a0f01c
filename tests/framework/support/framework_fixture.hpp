/*
 * Gives framework tests an engine with a scene, resets the static registries around each test, and
 * offers helpers to build a tree and step time. A typical test creates the root and its probes
 * inside Build, then calls Frame and reads the recorded calls.
 */
#pragma once

#include <gtest/gtest.h>

#include "framework/base_behaviour.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/module_controller.hpp"
#include "framework/pool.hpp"
#include "framework/support/probe_controller.hpp"
#include "platform/app/application.hpp"
#include "platform/core/engine.hpp"
#include "platform/log/log.hpp"
#include "platform/routine/routine_scheduler.hpp"

namespace test {

// A fresh engine and empty registries for every test.
class FrameworkTest : public ::testing::Test {
 protected:
  FrameworkTest() {
    Tarsk::EventController::ResetStatics();
    TarskModules::ModuleController::ResetStatics();
    Tarsk::Controllers::Clear();
    Tarsk::Pool::Clear();
    Tarsk::BaseBehaviour::ClearFindCache();
    engine::Log::ClearRecent();
    engine::Log::SetConsoleEcho(false);
    engine::Application::set_environment(engine::Environment::Development);
    Calls().clear();
  }
  // This body runs before the members are destroyed, so the registries are emptied while the
  // engine and its objects still exist.
  ~FrameworkTest() override {
    Tarsk::EventController::ResetStatics();
    Tarsk::Controllers::Clear();
    Tarsk::Pool::Clear();
    Tarsk::BaseBehaviour::ClearFindCache();
  }

  // Also stores the new controller in eventController, so a second call replaces the pointer kept
  // from the first.
  engine::GameObject* Root(const char* name = "EventController") {
    engine::GameObject* go = scene.CreateGameObject(name);
    eventController = go->AddComponent<Tarsk::EventController>();
    return go;
  }
  ProbeController* Probe(const char* label, engine::Transform* parent, bool active = true) {
    engine::GameObject* go = scene.CreateGameObject(label, parent);
    // The active state is set before the component is added, so an inactive probe starts out
    // inactive. The label follows afterwards; anything recorded during AddComponent would still
    // say "probe".
    go->SetActive(active);
    auto* p = go->AddComponent<ProbeController>();
    p->label = label;
    return p;
  }
  // Builds inside one scene load so that Awake comes once the tree is whole.
  void Build(const std::function<void()>& body) {
    scene.BeginBuild();
    body();
    scene.EndBuild();
  }
  void Frame(float dt = 1.0f / 60.0f) { engine.Tick(dt); }

  // Must stay declared ahead of the next two members, whose initializers use it.
  engine::Engine engine;
  engine::RoutineScheduler& routines = engine.AddSystem<engine::RoutineScheduler>();
  engine::Scene& scene = engine.scene();
  Tarsk::EventController* eventController = nullptr;
};

}  // namespace test
