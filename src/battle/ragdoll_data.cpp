/*
 * Holds a figure's bodies still from Start on and later releases them to move without gravity or
 * collisions.
 */
#include "battle/ragdoll_data.hpp"

namespace Tarsk {

void RagdollData::CheckListBodies() {
  // The list is taken over once; changes to listBodies after that have no effect on these methods.
  if (m_Gathered) return;
  m_Gathered = true;
  m_ListBodies = listBodies;
}

void RagdollData::Start() {
  CheckListBodies();
  for (auto& b : m_ListBodies)
    if (engine::Rigidbody* body = b.Get()) {
      body->isKinematic = true;
      body->useGravity = false;
    }
}

void RagdollData::SetKinematic(bool kinematic) {
  CheckListBodies();
  isKinematic = kinematic;
  for (auto& b : m_ListBodies)
    if (engine::Rigidbody* body = b.Get()) body->isKinematic = kinematic;
}

void RagdollData::SetFreePhysic() {
  CheckListBodies();
  for (auto& b : m_ListBodies)
    if (engine::Rigidbody* body = b.Get()) {
      body->isKinematic = false;
      body->mass = 1.0f;
      body->useGravity = false;
      body->detectCollisions = false;
    }
}

void RagdollData::OnCloned(const engine::CloneMap& map) {
  rootBody = map.Remap(rootBody);
  for (auto& b : listBodies) b = map.Remap(b);
  // Forgets the source's bodies, so the clone gathers its own remapped ones on first use.
  m_ListBodies.clear();
  m_Gathered = false;
}

}  // namespace Tarsk
