#pragma once

#include "platform/core/engine.hpp"
#include "platform/core/frame_system.hpp"
#include "platform/core/math.hpp"

namespace engine {

// Steps every live Rigidbody of its engine's scene at each fixed step, after the
// behaviours' FixedUpdate. Install it once per engine:
//
//   engine::PhysicsWorld& physics = engine::PhysicsWorld::Install(engine);
//
// which adds it as a system (found again with PhysicsWorld::Current() or
// engine.GetSystem<PhysicsWorld>()) and as a fixed system. Without one, bodies stay put;
// ray casts work either way.
class PhysicsWorld : public IFrameSystem, public IFixedSystem {
 public:
  explicit PhysicsWorld(Scene& scene) : m_Scene(scene) {}

  // The engine's world, added on the first call.
  static PhysicsWorld& Install(Engine& engine);
  // The running engine's world, or null when none was installed.
  static PhysicsWorld* Current();

  Vector3 gravity{0.0f, -9.81f, 0.0f};

  void OnFixedStep(float fixedDeltaTime) override;
  void OnFrame(float deltaTime, float unscaledDeltaTime) override {}
  int stepCount() const { return m_Steps; }

 private:
  Scene& m_Scene;
  int m_Steps = 0;
};

}  // namespace engine
