/*
 * Stores the local pose and derives the world matrix, its inverse, the rotation and the scale from
 * it on demand through the parent chain. m_Cached records which of these are current; a setter
 * writes the local value and then drops what was derived here and below. World setters first
 * convert into the parent's space. Sibling order is the order of the parent's m_Children, or of
 * the scene's root list when there is no parent, and SiblingList picks between them.
 */
#include "platform/core/transform.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

namespace engine {

Transform* Component::transform() const { return m_GameObject ? m_GameObject->transform() : nullptr; }

void Transform::ForgetWorldBelow() {
  m_Cached = 0;
  // A child with nothing cached is skipped along with its subtree. That holds because computing a
  // world value also caches the same value in the parent, so a cached descendant implies a cached
  // ancestor.
  for (Transform* c : m_Children)
    if (c->m_Cached) c->ForgetWorldBelow();
}

const Matrix4& Transform::World() const {
  if (!(m_Cached & kMatrix)) {
    // Scale applies first, then rotation, then translation: with local position x = 1 and scale 2,
    // the point x = 1 maps to x = 3.
    const Matrix4 local = glm::translate(Matrix4(1.0f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                          glm::scale(Matrix4(1.0f), m_LocalScale);
    m_World = m_Parent ? m_Parent->World() * local : local;
    m_Cached |= kMatrix;
  }
  return m_World;
}

const Matrix4& Transform::WorldInverse() const {
  if (!(m_Cached & kInverse)) {
    m_WorldInverse = glm::inverse(World());
    m_Cached |= kInverse;
  }
  return m_WorldInverse;
}

Vector3 Transform::position() const {
  // Needs only the parent's matrix, so reading the position of a moving object does not rebuild
  // its own.
  return m_Parent ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition;
}

void Transform::set_position(const Vector3& p) {
  m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(p) : p;
  Moved();
}

Quaternion Transform::rotation() const { return WorldRotation(); }

const Quaternion& Transform::WorldRotation() const {
  if (!(m_Cached & kRotation)) {
    m_WorldRotation =
        m_Parent ? glm::normalize(m_Parent->WorldRotation() * m_LocalRotation) : m_LocalRotation;
    m_Cached |= kRotation;
  }
  return m_WorldRotation;
}

void Transform::set_rotation(const Quaternion& q) {
  // Takes the parent's rotation out: under a parent turned 90 degrees about Y, a world turn of 120
  // about Y is stored as 30.
  m_LocalRotation = glm::normalize(m_Parent ? glm::inverse(m_Parent->WorldRotation()) * q : q);
  Moved();
}

Vector3 Transform::lossyScale() const {
  if (!(m_Cached & kScale)) {
    // A product per axis that ignores rotation, so it cannot express the shear a rotated child
    // gets under an unevenly scaled parent.
    m_WorldScale = m_Parent ? m_Parent->lossyScale() * m_LocalScale : m_LocalScale;
    m_Cached |= kScale;
  }
  return m_WorldScale;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(World() * Vector4(p, 1.0f)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(WorldInverse() * Vector4(p, 1.0f));
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
  const Vector3 dir = worldTarget - position();
  // A target at the same place gives no direction, so the rotation is kept.
  if (glm::length(dir) < 1e-6f) return;
  set_rotation(LookRotation(dir, worldUp));
}

std::vector<Transform*>* Transform::SiblingList() {
  if (m_Parent) return &m_Parent->m_Children;
  if (gameObject() && gameObject()->scene()) return &gameObject()->scene()->RootList();
  return nullptr;
}

// Leaves the transform in no sibling list and its cached world values untouched; SetParent does
// the relisting and the clearing.
void Transform::DetachFromParent() {
  if (auto* list = SiblingList()) list->erase(std::remove(list->begin(), list->end(), this), list->end());
  m_Parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == m_Parent) return;
  // Refuse cycles: a transform cannot go under its own descendant.
  if (newParent && newParent->IsChildOf(this)) return;
  // The world pose and active state must be read before the links change, since they come from the
  // old parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  const bool wasActive = gameObject() ? gameObject()->activeInHierarchy() : false;

  DetachFromParent();
  m_Parent = newParent;
  // m_Parent has already changed, so this is the new parent's list, or the root list for a null
  // parent.
  if (auto* list = SiblingList()) list->push_back(this);
  // Needed even when the local values stay, because the same local pose now gives a different
  // world pose.
  ForgetWorldBelow();
  if (gameObject()) gameObject()->RefreshActiveInHierarchy();

  if (worldPositionStays) {
    set_position(worldPos);
    set_rotation(worldRot);
    const Vector3 parentScale = m_Parent ? m_Parent->lossyScale() : Vector3(1.0f);
    // World scale 6 under a parent scale of 2 becomes local 3. On an axis where the parent's scale
    // is 0 the world value is stored, avoiding a division by zero.
    m_LocalScale = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                           parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    Moved();
  }
  if (gameObject()) gameObject()->OnHierarchyActivationMaybeChanged(wasActive);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->m_Parent) t = t->m_Parent;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return m_Children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  auto* list = const_cast<Transform*>(this)->SiblingList();
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  // 0 can mean first in the list as well as not listed.
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  auto* list = SiblingList();
  if (!list) return;
  list->erase(std::remove(list->begin(), list->end(), this), list->end());
  // Clamped after the removal, so the index counts places in the shortened list: moving A to 2 in
  // A, B, C, D gives B, C, A, D.
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, this);
}

void Transform::SetAsLastSibling() {
  auto* list = SiblingList();
  // The full size is one past the last place once this transform is removed; the clamp brings it
  // back, 4 to 3 in a list of four.
  if (list) SetSiblingIndex(static_cast<int>(list->size()));
}

// The first child with a matching name is taken at each step, without going back to try a later
// one of the same name. An empty path gives null, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->m_Children)
      if (c->gameObject() && c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

// A transform counts as a child of itself, which lets SetParent also refuse a transform as its own
// parent. A null `other` gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->m_Parent)
    if (t == other) return true;
  return false;
}

}  // namespace engine
