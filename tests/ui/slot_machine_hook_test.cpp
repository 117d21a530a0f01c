/*
 * Runs GameOverGroup::ShowGameOverGroup through a table of settings in a headless scene and checks
 * which of the slot machine, the two panels and the button set end up active. The settings live in
 * the Game record put into Pool, so the test changes that record between cases while one group and
 * one machine serve them all. The test machine notes a spin only while its own object is active,
 * which ties showing it and handing it the result into one check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/game.hpp"
#include "framework/pool.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/core/game_object.hpp"
#include "platform/log/log.hpp"
#include "ui/game_over_group.hpp"
#include "ui/i_slot_machine.hpp"

using namespace Tarsk;

namespace {

// Stands in for the machine: shows and hides, and notes the spins it was asked for.
class MachineForTest : public engine::Behaviour, public ISlotMachine {
  ENGINE_COMPONENT(MachineForTest)
 public:
  std::vector<std::string> calls;
  void SetActive(bool active) override { gameObject()->SetActive(active); }
  void SetData(bool isWin) override {
    // The active check makes the order count: a result handed over before the object is shown
    // leaves no entry, and the expected spin would be missing.
    if (gameObject()->activeSelf()) calls.push_back(isWin ? "spin after a win" : "spin after a loss");
  }
};

TEST(SlotMachineHookTest, TheMachineShowsWithGoldOnTheNewerScreenAndOnlyThenTheButtonsWait) {
  engine::Log::SetConsoleEcho(false);
  engine::HeadlessBackend backend;
  Pool::Clear();
  auto game = std::make_shared<Tarsk::Game>();
  Pool::Set(game);
  auto& scene = backend.scene();
  auto* group = scene.CreateGameObject("GameOver")->AddComponent<GameOverGroup>();
  auto* machine = scene.CreateGameObject("Machine", group->transform())->AddComponent<MachineForTest>();
  group->slotMachine = machine;
  group->buttonSet = scene.CreateGameObject("ButtonSet", group->transform());
  group->winPanel = scene.CreateGameObject("WinPanel", group->transform());
  group->losePanel = scene.CreateGameObject("LosePanel", group->transform());
  struct Case {
    bool slot, newDesign;
    int gold;
    bool isWin;
    bool machineShown, panels, buttons;
    const char* spin;
  };
  const Case cases[] = {
      {true, true, 30, true, true, true, false, "spin after a win"},
      {true, true, 30, false, true, true, false, "spin after a loss"},
      {true, true, 0, true, false, false, true, nullptr},    // no gold: nothing to multiply
      {true, false, 30, true, false, true, true, nullptr},   // the older screen carries no machine
      {false, true, 30, true, false, false, true, nullptr},  // switched off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.slot) + std::to_string(c.newDesign) + " gold " + std::to_string(c.gold));
    game->isHaveSlotMachine = c.slot;
    game->isUseNewGameOverUI = c.newDesign;
    game->goldCollect = c.gold;
    // The machine lives through all the cases, so old entries must go or the exact comparison of
    // the list would fail from the second case on.
    machine->calls.clear();
    group->ShowGameOverGroup(c.isWin, true);
    EXPECT_EQ(machine->gameObject()->activeSelf(), c.machineShown);
    EXPECT_EQ(group->IsSlotMachineShown(), c.machineShown);
    EXPECT_EQ(group->winPanel->activeSelf(), c.panels);
    EXPECT_EQ(group->losePanel->activeSelf(), c.panels);
    EXPECT_EQ(group->buttonSet->activeSelf(), c.buttons);
    // A null spin means an empty list, so the rows without a machine also check that no spin was
    // noted.
    EXPECT_EQ(machine->calls, c.spin ? std::vector<std::string>{c.spin} : std::vector<std::string>{});
  }
  Pool::Clear();
}

}  // namespace
