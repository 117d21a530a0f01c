#pragma once

#include "platform/core/scene.hpp"
#include "scene/game_content.hpp"

namespace skarrow::scene {

// Index of the one game scene in the build.
inline constexpr int kGameSceneIndex = 0;

// Builds the game's scene: the event controller with its controllers in start-up order,
// the kept static objects and the root of the scene groups. The rest of the game is added
// here as it lands.
void BuildGameScene(engine::Scene& scene, const GameContent& content);

// Registers the builders under their indexes so that the first scene can be (re)loaded.
void RegisterScenes(engine::Scene& scene, GameContent content);

// Empties what the game keeps process-wide (the registries, the found-component cache, the
// main-thread queue, the tracking sources), so that a game built next in the same process
// starts as the first one did.
void ResetGameRegistries();

}  // namespace skarrow::scene
