#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/config/ab_test_config.hpp"
#include "data/run_state_switches.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/event_receivers.hpp"

namespace Tarsk {

struct Game;
struct GameConfig;

// Puts the concluded A/B results into the run state at start-up, and lets the developer console
// switch the current test's variant. Its awake step needs the services' start-up (for the A/B
// service) and the configuration in Pool (for the design table), so it sits after both in the scene.
class ABTestController : public BaseController,
                         public IController,
                         public IEventListener,
                         public IEventAwake,
                         public IEventStart {
  ENGINE_COMPONENT(ABTestController)

 public:
  static constexpr float kTimeDelayFullAds = 30.0f;

  void LocateController() override { Controllers::Add<ABTestController>(this); }
  void OnEventRaise(std::string_view, const EventParam&) override {}
  void BehaviourAwake() override;
  void BehaviourStart() override {}

  // The concluded results, in order, then (only with a current test) the final overrides.
  static void ApplyConcludedResults(Tarsk::Game& game, Tarsk::GameConfig& config);
  static void ApplyFinalOverrides(Tarsk::Game& game);
  // The current test's rule for variant `v`.
  static void ApplyCurrentTestRule(int v, Tarsk::Game& game, Tarsk::GameConfig& config);

  // The console's dropdown handler: applies the rule for the chosen variant, stores it as the
  // player's assignment and has the battle flow re-read the configuration.
  void OnChooseCurrentTestVariant(int v);

  // What the console's dropdown shows: the current test (none without tests) and the variant
  // read at start-up.
  const std::optional<ABTestConfig>& currentTest() const { return m_CurrentTest; }
  int selectedVariant() const { return m_SelectedVariant; }

  // The settings popup's text for the current test: the last two characters of the assigned
  // variant's event name; empty without a test or with a stored value that names no variant.
  static std::string CurrentVersionText();

  // The command line's switches: set last in the awake step, so they win over the results.
  std::shared_ptr<const RunStateSwitches> runStateSwitches;

 private:
  void ApplyResults();
  // The console's state, kept for the dropdown.
  std::optional<ABTestConfig> m_CurrentTest;
  int m_SelectedVariant = 0;
};

}  // namespace Tarsk
