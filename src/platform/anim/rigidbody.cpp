/*
 * Collects forces, torques and moves between fixed steps and turns them into motion in Step. The
 * Add methods only accumulate, so several calls in one step sum up, while a later MovePosition or
 * MoveRotation replaces the earlier one. Step applies pending moves first, then integrates
 * velocity and spin, and finally clears what was collected. Enabling and disabling put the body in
 * and out of the shared registry that the physics world walks.
 */
#include "platform/anim/rigidbody.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/box_collider.hpp"
#include "platform/anim/sphere_collider.hpp"
#include "platform/core/game_object.hpp"

namespace engine {
namespace {
constexpr float kMinMass = 1e-7f;
constexpr float kMinInertia = 1e-7f;
}  // namespace

// Velocities, pending input and m_Link keep their defaults; the clone gets its own registry entry
// when its OnEnable runs.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      detectCollisions(other.detectCollisions),
      maxAngularVelocity(other.maxAngularVelocity),
      m_Inertia(other.m_Inertia),
      m_HasInertia(other.m_HasInertia) {}

// A body disabled earlier has already been removed once, so Remove must accept a link that is no
// longer listed.
Rigidbody::~Rigidbody() { ComponentRegistry<Rigidbody>::Remove(this, m_Link); }

void Rigidbody::OnEnable() { ComponentRegistry<Rigidbody>::Add(this, m_Link); }

void Rigidbody::OnDisable() { ComponentRegistry<Rigidbody>::Remove(this, m_Link); }

Vector3 Rigidbody::position() const { return transform() ? transform()->position() : Vector3(0.0f); }

Quaternion Rigidbody::rotation() const {
  return transform() ? transform()->rotation() : Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      m_Force += force;
      break;
    case ForceMode::Acceleration:
      m_Acceleration += force;
      break;
    case ForceMode::Impulse:
      // The mass is read now, so a later change of mass does not alter this impulse; Force mode
      // divides by the mass only in Step.
      m_DeltaVelocity += force / std::max(mass, kMinMass);
      break;
    case ForceMode::VelocityChange:
      m_DeltaVelocity += force;
      break;
  }
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
  AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      m_Torque += torque;
      break;
    case ForceMode::Acceleration:
      m_AngularAcceleration += torque;
      break;
    case ForceMode::Impulse:
      // Kept apart from m_DeltaAngularVelocity because it still has to go through the inertia,
      // which Step does with the rotation of that moment.
      m_TorqueImpulse += torque;
      break;
    case ForceMode::VelocityChange:
      m_DeltaAngularVelocity += torque;
      break;
  }
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
  AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  AddForce(force, mode);
  // The lever arm uses the position at the time of the call. A force (0, 0, 10) applied one unit
  // along +X gives the torque (0, -10, 0).
  AddTorque(glm::cross(worldPoint - position(), force), mode);
}

void Rigidbody::MovePosition(const Vector3& worldPosition) {
  m_MovePosition = worldPosition;
  m_HasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quaternion& worldRotation) {
  m_MoveRotation = glm::normalize(worldRotation);
  m_HasMoveRotation = true;
}

void Rigidbody::set_inertiaTensor(const Vector3& inertia) {
  // Step divides by these values, so each axis is made positive and kept above zero.
  m_Inertia = glm::max(glm::abs(inertia), Vector3(kMinInertia));
  m_HasInertia = true;
}

Vector3 Rigidbody::inertiaTensor() const {
  if (m_HasInertia) return m_Inertia;
  const float m = std::max(mass, kMinMass);
  if (const GameObject* go = gameObject()) {
    if (const auto* box = go->GetComponent<BoxCollider>()) {
      // Solid box formula on the full edge lengths: a unit cube of mass 6 gets (1 + 1) * 6 / 12 =
      // 1 on each axis. A box wins over a sphere when the object has both.
      const Vector3 e = box->worldHalfExtents() * 2.0f;
      const Vector3 sq = e * e;
      return glm::max(Vector3(sq.y + sq.z, sq.x + sq.z, sq.x + sq.y) * (m / 12.0f), Vector3(kMinInertia));
    }
    if (const auto* sphere = go->GetComponent<SphereCollider>()) {
      const float r = sphere->worldRadius();
      return Vector3(std::max(0.4f * m * r * r, kMinInertia));
    }
  }
  // Solid ball of radius 0.5, whose square is the 0.25; mass 1 gives 0.1.
  return Vector3(0.4f * m * 0.25f);
}

void Rigidbody::ClearPending() {
  m_Force = m_Acceleration = m_DeltaVelocity = Vector3(0.0f);
  m_Torque = m_AngularAcceleration = m_TorqueImpulse = m_DeltaAngularVelocity = Vector3(0.0f);
}

void Rigidbody::Step(float dt, const Vector3& gravity) {
  Transform* t = transform();
  if (!t) return;
  // Moves come before the kinematic test because they are how a kinematic body travels. Clearing
  // the flags makes each move apply once.
  if (m_HasMovePosition) t->set_position(m_MovePosition);
  if (m_HasMoveRotation) t->set_rotation(m_MoveRotation);
  m_HasMovePosition = m_HasMoveRotation = false;
  // Pending forces are dropped, not saved up, so they cannot burst out when the body stops being
  // kinematic. The negated comparison also catches a NaN step.
  if (isKinematic || !(dt > 0.0f)) {
    ClearPending();
    return;
  }

  // Linear: accelerate, damp, then move with the new velocity.
  const float m = std::max(mass, kMinMass);
  const Vector3 accel = (useGravity ? gravity : Vector3(0.0f)) + m_Force / m + m_Acceleration;
  // Dividing by 1 + drag * dt can slow the body but never reverse it, however large the drag. From
  // rest, gravity -9.81 with no drag and dt 0.02 gives a speed of about -0.196.
  velocity = (velocity + accel * dt + m_DeltaVelocity) / (1.0f + std::max(drag, 0.0f) * dt);
  // A body at rest is not rewritten: the round trip through a parent's matrix would creep.
  if (velocity != Vector3(0.0f)) t->set_position(t->position() + velocity * dt);

  // Angular: torques through the inertia in the body's frame.
  const Quaternion q = t->rotation();
  const Vector3 torque = m_Torque * dt + m_TorqueImpulse;
  if (torque != Vector3(0.0f)) {
    // The inertia is diagonal only in the body's frame, so the torque is turned into it, divided
    // axis by axis and turned back. The conjugate serves as the inverse because q is a unit
    // quaternion.
    const Vector3 local = glm::conjugate(q) * torque;
    angularVelocity += q * (local / inertiaTensor());
  }
  angularVelocity += m_AngularAcceleration * dt + m_DeltaAngularVelocity;
  angularVelocity /= 1.0f + std::max(angularDrag, 0.0f) * dt;
  const float spin = glm::length(angularVelocity);
  // Scales the whole vector, so the axis of spin is kept: a spin of 14 against a limit of 7 is
  // halved.
  if (spin > maxAngularVelocity) angularVelocity *= std::max(maxAngularVelocity, 0.0f) / spin;
  const float angle = glm::length(angularVelocity) * dt;
  // The turn is multiplied on the left because angularVelocity is in world space. The test keeps a
  // zero vector away from normalize.
  if (angle > 0.0f) t->set_rotation(glm::angleAxis(angle, glm::normalize(angularVelocity)) * q);
  ClearPending();
}

}  // namespace engine
