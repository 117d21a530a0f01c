/*
 * Builds a small battle in a headless scene. The constructor resets the global state, registers
 * the shared records, installs physics, and creates the event controller, a recorder and the play
 * group with its camera. A test then calls MakeBattle, which makes the ships through MakeShip,
 * links them to the group and selects the first enemy. The recorder stamps events with the
 * backend's virtual time, so tests can check their order and timing as well as their number.
 */
#pragma once

// A small battle: the event controller with a recorder, the scene group with a camera,
// and ships made of just the parts the rules use (hull, turret, bullet, target, HP bar).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/camera_data.hpp"
#include "battle/enemy_ship_position.hpp"
#include "battle/game_play_group.hpp"
#include "battle/hit_point.hpp"
#include "battle/ship.hpp"
#include "data/config/design_config.hpp"
#include "data/config/game_config.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/pool.hpp"
#include "platform/anim/camera.hpp"
#include "platform/anim/physics_world.hpp"
#include "platform/anim/position_constraint.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/core/random.hpp"
#include "platform/log/log.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace battle_test {

// Every event the battle raises, with the virtual time it came at.
class EventRecorder : public Tarsk::BaseController, public Tarsk::IController, public Tarsk::IEventListener {
  ENGINE_COMPONENT(EventRecorder)
 public:
  struct Heard {
    std::string name;
    double at;
  };
  std::vector<Heard> heard;
  // Not owned. While it is null, events are stamped 0.0, which holds for any heard before the
  // fixture sets it.
  const engine::HeadlessBackend* clock = nullptr;

  void LocateController() override {}
  void OnEventRaise(std::string_view e, const Tarsk::EventParam&) override {
    heard.push_back({std::string(e), clock ? clock->virtualSeconds() : 0.0});
  }
  int Count(std::string_view e) const {
    int n = 0;
    for (const auto& h : heard) n += h.name == e ? 1 : 0;
    return n;
  }
  // Virtual time of the first `e`, or -1.
  double FirstAt(std::string_view e) const {
    for (const auto& h : heard)
      if (h.name == e) return h.at;
    return -1.0;
  }
};

class BattleFixture : public ::testing::Test {
 protected:
  BattleFixture() {
    engine::Log::SetConsoleEcho(false);
    // A fixed seed keeps the random parts of a battle the same from run to run.
    engine::Random::InitState(1234);
    Tarsk::EventController::ResetStatics();
    Tarsk::Controllers::Clear();
    Tarsk::Pool::Clear();
    config = std::make_shared<Tarsk::GameConfig>();
    design = std::make_shared<Tarsk::DesignConfig>();
    game = std::make_shared<Tarsk::Game>();
    player = std::make_shared<Tarsk::PlayerSecret>();
    player->levelGame = 2;
    Tarsk::Pool::Set(config);
    Tarsk::Pool::Set(design);
    Tarsk::Pool::Set(game);
    Tarsk::Pool::Set(player);
    // Physics is installed before any ship is made, because MakeShip gives each turret a rigid
    // body.
    engine::PhysicsWorld::Install(backend.engine());

    auto& scene = backend.scene();
    scene.BeginBuild();
    auto* root = scene.CreateGameObject("EventController");
    root->AddComponent<Tarsk::EventController>();
    recorder = scene.CreateGameObject("Recorder", root->transform())->AddComponent<EventRecorder>();
    recorder->clock = &backend;
    auto* groupObject = scene.CreateGameObject("GamePlayGroup");
    group = groupObject->AddComponent<Tarsk::GamePlayGroup>();
    auto* cam = scene.CreateGameObject("Main Camera");
    cam->set_tag("MainCamera");
    camera = cam->AddComponent<Tarsk::CameraData>();
    camera->component = cam->AddComponent<engine::Camera>();
    camera->positionConstraint = cam->AddComponent<engine::PositionConstraint>();
    // The constraint is switched off so that the camera stays at the position set next.
    camera->positionConstraint->constraintActive = false;
    cam->transform()->set_position({0.0f, 20.0f, -40.0f});
    group->mainCamera = camera;
    // Unlike the records above, the group is a raw pointer to a component that lives in the scene.
    // The destructor clears the Pool before the backend goes, so the entry does not outlive the
    // group.
    Tarsk::Pool::Set<Tarsk::GamePlayGroup>(group);
    scene.EndBuild();
    backend.StepFrame();
  }
  ~BattleFixture() override {
    Tarsk::EventController::ResetStatics();
    Tarsk::Controllers::Clear();
    Tarsk::Pool::Clear();
  }

  // A ship of the essential parts, active, at `position` facing `yaw`.
  Tarsk::Ship* MakeShip(const std::string& name, bool isAlly, engine::Vector3 position, float yaw, int hp,
                        int damage) {
    auto& scene = backend.scene();
    // The parts are created and the ship's references assigned within one build, so the ship is
    // fully wired when EndBuild is reached.
    scene.BeginBuild();
    auto* go = scene.CreateGameObject(name, group->transform());
    go->transform()->SetPositionAndRotation(position, engine::Euler(0.0f, yaw, 0.0f));
    auto* ship = go->AddComponent<Tarsk::Ship>();
    ship->isAlly = isAlly;
    auto* body = scene.CreateGameObject("TankBody", go->transform());
    auto* turret = scene.CreateGameObject("Turret", body->transform());
    turret->transform()->set_localPosition({0.0f, 5.0f, 0.0f});
    auto* rb = turret->AddComponent<engine::Rigidbody>();
    // A kinematic body is not moved by gravity or forces, so the turret stays where its transform
    // puts it.
    rb->isKinematic = true;
    auto* bullet = scene.CreateGameObject("Bullet", turret->transform());
    bullet->transform()->set_localPosition({-6.0f, 0.0f, 0.0f});
    scene.CreateGameObject("Ball", bullet->transform());
    // The bullet is a template and stays hidden on the turret, 6 units to its side.
    bullet->SetActive(false);
    auto* target = scene.CreateGameObject("BulletTarget", go->transform());
    target->transform()->set_localPosition({0.0f, 3.0f, 0.0f});
    auto* captain = scene.CreateGameObject("Captain", turret->transform());
    captain->SetActive(false);

    auto* bar = scene.CreateGameObject("HpBar", go->transform());
    auto* hit = bar->AddComponent<Tarsk::HitPoint>();
    hit->renderCurrentHP = scene.CreateGameObject("Fill", bar->transform())->transform();
    hit->textCurrentHP = scene.CreateGameObject("Number", bar->transform())->AddComponent<engine::Text>();
    auto* textObject = scene.CreateGameObject("DamageText", bar->transform());
    textObject->AddComponent<engine::RectTransform>();
    hit->textDamageTaken = textObject->AddComponent<engine::Text>();
    textObject->SetActive(false);

    ship->hitPoint = hit;
    ship->tankHead = rb;
    ship->tankBody = body->transform();
    ship->bulletTemplate = bullet;
    ship->bulletTarget = target->transform();
    ship->captainCannon = captain;
    scene.EndBuild();
    // Hit points and damage are set after the build, when the HP bar and its texts are in place.
    ship->SetHitPoint(hp);
    ship->SetDamage(damage);
    return ship;
  }

  // The ally at the origin facing the enemies, which line up 150 ahead facing back.
  void MakeBattle(int enemies, int enemyHp = 100, int allyHp = 100) {
    ally = MakeShip("Ally", true, {0.0f, 0.0f, 0.0f}, 0.0f, allyHp, 10);
    group->ally = ally;
    for (int i = 0; i < enemies; ++i) {
      Tarsk::Ship* e = MakeShip("Enemy" + std::to_string(i), false,
                                {40.0f * static_cast<float>(i) - 40.0f, 0.0f, 150.0f}, 180.0f, enemyHp, 10);
      // The enemies get their target here; the ally's side is left to SetEnemy below.
      e->target = ally;
      // The group's list and enemyShips are filled together, so an index means the same ship in
      // both.
      group->listEnemy.emplace_back(e);
      enemyShips.push_back(e);
    }
    // This comes last because index 0 refers to the list filled above.
    group->SetEnemy(0, false);
  }

  // Declared first, so it is destroyed after the other members. The raw pointers below point into
  // its scene and own nothing.
  engine::HeadlessBackend backend;
  std::shared_ptr<Tarsk::GameConfig> config;
  std::shared_ptr<Tarsk::DesignConfig> design;
  std::shared_ptr<Tarsk::Game> game;
  std::shared_ptr<Tarsk::PlayerSecret> player;
  EventRecorder* recorder = nullptr;
  Tarsk::GamePlayGroup* group = nullptr;
  Tarsk::CameraData* camera = nullptr;
  Tarsk::Ship* ally = nullptr;
  std::vector<Tarsk::Ship*> enemyShips;
};

}  // namespace battle_test
