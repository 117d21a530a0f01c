#pragma once

#include "platform/core/scene.hpp"

namespace Tarsk {
class UIGroup;
}

namespace skarrow::scene {

// The developer tools of the scene: the ModuleController with the console and its tools
// (log viewer, frame-rate display, the ad SDK's debugger) under it, kept across reloads of
// the first scene; the cheat group with its bonuses; the scene inspector pair under the screen.
class DeveloperTools {
 public:
  // The module tree; it wakes with the scene (or at once outside a scene builder).
  static void BuildModules(engine::Scene& scene);
  static void BuildCheatGroup(engine::Scene& scene, engine::Transform* sceneRoot);
  static void BuildInspector(engine::Scene& scene, Tarsk::UIGroup& screen);
};

}  // namespace skarrow::scene
