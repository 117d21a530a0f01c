#pragma once

#include <vector>

#include "platform/anim/component_registry.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"

namespace engine {

enum class ForceMode {
  Force,          // mass-scaled, over the step (newtons)
  Acceleration,   // over the step, mass ignored
  Impulse,        // at once, mass-scaled
  VelocityChange  // at once, mass ignored
};

// A body the PhysicsWorld moves at each fixed step: gravity, drag, forces and torques,
// integrated with semi-implicit Euler. Bodies do not collide with each other; flying debris
// and fragments only need to fly, spin and fall. Forces and moves are collected and take
// effect at the next fixed step, as in the engines players know.
//
// Drag damps speed by 1 / (1 + drag * dt) per step, so a falling body reaches gravity / drag.
class Rigidbody : public Behaviour {
  ENGINE_COMPONENT(Rigidbody)

 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  // Moved only by its transform and MovePosition/MoveRotation, never by the simulation.
  bool isKinematic = false;
  // Kept for the collision response this engine does not have; ray casts hit the body's
  // colliders either way.
  bool detectCollisions = true;
  Vector3 velocity{0.0f};         // units per second, world space
  Vector3 angularVelocity{0.0f};  // radians per second, world space
  float maxAngularVelocity = 7.0f;

  Rigidbody() = default;
  // A clone starts at rest, with nothing pending.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  Vector3 position() const;
  Quaternion rotation() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
  // A force at a world point: the force plus the torque it makes about the body's position.
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);

  // Physics-safe moves, applied at the next fixed step before the body is integrated.
  void MovePosition(const Vector3& worldPosition);
  void MoveRotation(const Quaternion& worldRotation);
  bool hasPendingMove() const { return m_HasMovePosition || m_HasMoveRotation; }

  // Diagonal inertia in the body's local frame. Until set it follows the first box or
  // sphere collider on the object (a half-unit ball without one).
  Vector3 inertiaTensor() const;
  void set_inertiaTensor(const Vector3& inertia);
  void ResetInertiaTensor() { m_HasInertia = false; }

  // One fixed step (PhysicsWorld calls it).
  void Step(float dt, const Vector3& gravity);

  static const std::vector<Rigidbody*>& All() { return ComponentRegistry<Rigidbody>::All(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ClearPending();

  Vector3 m_Force{0.0f};         // newtons, this step
  Vector3 m_Acceleration{0.0f};  // this step
  Vector3 m_DeltaVelocity{0.0f};
  Vector3 m_Torque{0.0f};               // world
  Vector3 m_AngularAcceleration{0.0f};  // world, from Acceleration-mode torques
  Vector3 m_TorqueImpulse{0.0f};        // world
  Vector3 m_DeltaAngularVelocity{0.0f};
  Vector3 m_MovePosition{0.0f};
  Quaternion m_MoveRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool m_HasMovePosition = false;
  bool m_HasMoveRotation = false;
  Vector3 m_Inertia{1.0f};
  bool m_HasInertia = false;
  ComponentRegistry<Rigidbody>::Link m_Link;
};

}  // namespace engine
