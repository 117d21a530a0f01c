/*
 * Moves the bodies of one scene at each fixed step, through a world registered with the engine
 * both as a system and as a fixed system.
 */
#include "platform/anim/physics_world.hpp"

#include "platform/anim/rigidbody.hpp"
#include "platform/core/game_object.hpp"

namespace engine {

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
  // A repeated call returns the same world, so no body is stepped twice per fixed step.
  if (PhysicsWorld* existing = engine.GetSystem<PhysicsWorld>()) return *existing;
  PhysicsWorld& world = engine.AddSystem<PhysicsWorld>(engine.scene());
  engine.AddFixedSystem(&world);
  return world;
}

PhysicsWorld* PhysicsWorld::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::OnFixedStep(float fixedDeltaTime) {
  ++m_Steps;
  // Stepping runs no game code, so the list cannot change under the loop.
  for (Rigidbody* body : Rigidbody::All()) {
    const GameObject* go = body->gameObject();
    // The registry is shared by all scenes, so bodies of other scenes are skipped here.
    if (!go || go->scene() != &m_Scene || body->IsDestroyRequested()) continue;
    body->Step(fixedDeltaTime, gravity);
  }
}

}  // namespace engine
