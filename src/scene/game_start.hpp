#pragma once

// The one way the game is started. The window, the headless and simulation runs, the test
// harness and the benchmarks all load the content and build the scene through here; what sets
// them apart is in `GameStartOptions`, never in a copy of these steps.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/app/value_or_error.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "scene/game_content.hpp"

namespace skarrow::scene {

struct GameStartOptions {
  // Seeds the engine's generator, the level-seeded one and the simulated ad network, so that a
  // run repeats; without one a seed is drawn (and logged, so the run can be repeated).
  std::optional<std::uint32_t> seed;
  // Takes the simulated SDKs' answers from their threads before every frame: a run on a
  // virtual clock or a fixed step then plays the same on any machine's load.
  bool waitForSdks = false;
  bool autoPlay = false;
  // More objects under the event controller while the scene is built (the harness's
  // listener, the simulation's observer); it runs again when the scene is reloaded.
  std::function<void(engine::Scene&, engine::GameObject& eventController)> extend;
  // Before every frame, after the SDKs' answers (a pointer script, a test's input).
  std::function<void()> beforeFrame;
  // Told of every save of the player record that failed (with the reason), and of the first
  // one that worked again after a failure.
  std::function<void(bool saved, const std::string& why)> onSaveResult;
};

// Every configuration asset of `configFolder`, checked, as the scene is wired with it.
engine::ValueOrError<GameContent> LoadGameContent(const std::filesystem::path& configFolder);

// Seeds the run, installs the physics world, registers the game scene and loads it. Returns
// the hook to run before every frame (the SDKs' answers, then `beforeFrame`).
std::function<void()> StartGameOn(engine::Engine& engine, const GameContent& content,
                                  GameStartOptions options);

// The same on a backend (headless or window), with its before-frame hook installed.
template <class Backend>
void StartGame(Backend& backend, const GameContent& content, GameStartOptions options) {
  backend.SetBeforeTick(StartGameOn(backend.engine(), content, std::move(options)));
}

}  // namespace skarrow::scene
