#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "harness/game_harness.hpp"
#include "platform/core/game_object.hpp"
#include "sim/sim_observer.hpp"

namespace {

// The bus reads a controller's object flag itself unless the controller has a rule of its
// own; a copy of BaseController's rule in a derived class would send every event and frame
// through the slower question.
TEST(EventBusReadsFlagsTest, EveryControllerOfTheGameKeepsTheFastPath) {
#if !defined(__GNUC__) || defined(__clang__)
  GTEST_SKIP() << "only GCC tells which IsActive a controller uses";
#endif
  harness::GameHarness game;
  engine::Scene& scene = game.backend().engine().scene();
  // The simulation's observer lives only in skarrow sim: put one in this scene to ask too.
  engine::GameObject* holder = scene.CreateGameObject("Observer");
  holder->SetActive(false);
  holder->AddComponent<skarrow::sim::SimObserver>();

  std::vector<Tarsk::BaseController*> controllers;
  scene.FindObjectsOfType(controllers, true);
  ASSERT_GT(controllers.size(), 20u) << "the booted game holds its controllers";
  std::vector<std::string> asked;
  for (Tarsk::BaseController* c : controllers)
    if (!Tarsk::EventController::ReadsOwnFlag(c)) asked.push_back(c->gameObject()->name());
  EXPECT_EQ(asked, std::vector<std::string>{});
}

}  // namespace
