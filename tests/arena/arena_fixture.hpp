/*
 * Builds a headless scene for arena tests and gives each test fresh shared records. The
 * constructor clears the global event, controller and Pool state, registers the records, builds an
 * event controller with a recorder under it and runs one frame. Derived fixtures then adjust the
 * records and add their own objects, and tests count raised events through the recorder.
 */
#pragma once

// The arena's views on their own: the event controller with a recorder, and the shared records
// (configuration, run state, player record) in Pool.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/config/game_config.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/pool.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/log/log.hpp"

namespace arena_test {

class EventRecorder : public Tarsk::BaseController, public Tarsk::IController, public Tarsk::IEventListener {
  ENGINE_COMPONENT(EventRecorder)
 public:
  std::vector<std::string> heard;
  void LocateController() override {}
  // The name is copied into an owned string, because the view need not stay valid after the raise.
  // The parameter is dropped, so tests can check which events came and how often, but not what
  // they carried.
  void OnEventRaise(std::string_view e, const Tarsk::EventParam&) override { heard.emplace_back(e); }
  int Count(std::string_view e) const {
    int n = 0;
    for (const auto& h : heard) n += h == e ? 1 : 0;
    return n;
  }
};

class ArenaFixture : public ::testing::Test {
 protected:
  ArenaFixture() {
    engine::Log::SetConsoleEcho(false);
    // A fixed seed makes the random draws repeat from run to run.
    engine::Random::InitState(20261225);
    Tarsk::EventController::ResetStatics();
    Tarsk::Controllers::Clear();
    Tarsk::Pool::Clear();
    config = std::make_shared<Tarsk::GameConfig>();
    game = std::make_shared<Tarsk::Game>();
    player = std::make_shared<Tarsk::PlayerSecret>();
    Tarsk::Pool::Set(config);
    Tarsk::Pool::Set(game);
    Tarsk::Pool::Set(player);
    auto& scene = backend.scene();
    scene.BeginBuild();
    auto* root = scene.CreateGameObject("EventController");
    root->AddComponent<Tarsk::EventController>();
    recorder = scene.CreateGameObject("Recorder", root->transform())->AddComponent<EventRecorder>();
    scene.EndBuild();
    backend.StepFrame();
  }
  // The body runs before the members are destroyed, so the global state is cleared while the
  // backend and its scene still exist.
  ~ArenaFixture() override {
    Tarsk::EventController::ResetStatics();
    Tarsk::Controllers::Clear();
    Tarsk::Pool::Clear();
  }

  engine::HeadlessBackend backend;
  std::shared_ptr<Tarsk::GameConfig> config;
  std::shared_ptr<Tarsk::Game> game;
  std::shared_ptr<Tarsk::PlayerSecret> player;
  EventRecorder* recorder = nullptr;
};

}  // namespace arena_test
