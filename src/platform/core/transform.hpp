#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

// Position, rotation and scale of a GameObject relative to its parent, and the ordered
// list of its children.
class Transform : public Component {
  ENGINE_COMPONENT(Transform)

 public:
  Transform() = default;
  // A copy keeps the local pose; parent and children are rebuilt by the clone.
  Transform(const Transform& other)
      : Component(other),
        m_LocalPosition(other.m_LocalPosition),
        m_LocalRotation(other.m_LocalRotation),
        m_LocalScale(other.m_LocalScale) {}

  const Vector3& localPosition() const { return m_LocalPosition; }
  void set_localPosition(const Vector3& p) {
    m_LocalPosition = p;
    Moved();
  }
  const Quaternion& localRotation() const { return m_LocalRotation; }
  void set_localRotation(const Quaternion& q) {
    m_LocalRotation = glm::normalize(q);
    Moved();
  }
  const Vector3& localScale() const { return m_LocalScale; }
  void set_localScale(const Vector3& s) {
    m_LocalScale = s;
    Moved();
  }
  Vector3 localEulerAngles() const { return ToEuler(m_LocalRotation); }
  void set_localEulerAngles(const Vector3& e) {
    m_LocalRotation = Euler(e);
    Moved();
  }

  Vector3 position() const;
  void set_position(const Vector3& p);
  Quaternion rotation() const;
  void set_rotation(const Quaternion& q);
  Vector3 eulerAngles() const { return ToEuler(rotation()); }
  void set_eulerAngles(const Vector3& e) { set_rotation(Euler(e)); }
  Vector3 lossyScale() const;

  Vector3 right() const { return rotation() * axis::kRight; }
  Vector3 up() const { return rotation() * axis::kUp; }
  Vector3 forward() const { return rotation() * axis::kForward; }

  Matrix4 localToWorldMatrix() const { return World(); }
  Matrix4 worldToLocalMatrix() const { return WorldInverse(); }
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = axis::kUp);
  void LookAt(const Transform& target, const Vector3& worldUp = axis::kUp) {
    LookAt(target.position(), worldUp);
  }
  void Translate(const Vector3& worldDelta) { set_position(position() + worldDelta); }
  void Rotate(const Vector3& localEulerDegrees) {
    set_localRotation(m_LocalRotation * Euler(localEulerDegrees));
  }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    set_position(p);
    set_rotation(q);
  }

  Transform* parent() const { return m_Parent; }
  // worldPositionStays: keep the world pose (the local pose is recomputed); otherwise keep
  // the local values under the new parent.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* root();

  int childCount() const { return static_cast<int>(m_Children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return m_Children; }
  // Room for `count` more children, for a parent that will take pooled objects mid-game.
  void ReserveChildren(int count) { m_Children.reserve(m_Children.size() + static_cast<std::size_t>(count)); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Child by name; "a/b" walks down.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;

 private:
  friend class GameObject;
  friend class Scene;
  std::vector<Transform*>* SiblingList();
  void DetachFromParent();
  // The world values below are computed on first use and kept until this transform or one
  // above it moves. A transform with none kept has none kept below it either, so a move
  // stops going down where it meets one.
  enum Cached : std::uint8_t { kMatrix = 1, kInverse = 2, kRotation = 4, kScale = 8 };
  void Moved() {
    if (m_Cached) ForgetWorldBelow();
  }
  void ForgetWorldBelow();
  const Matrix4& World() const;
  const Matrix4& WorldInverse() const;
  const Quaternion& WorldRotation() const;

  Vector3 m_LocalPosition{0.0f};
  Quaternion m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 m_LocalScale{1.0f};
  Transform* m_Parent = nullptr;
  std::vector<Transform*> m_Children;
  mutable std::uint8_t m_Cached = 0;
  mutable Matrix4 m_World{1.0f};
  mutable Matrix4 m_WorldInverse{1.0f};
  mutable Quaternion m_WorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vector3 m_WorldScale{1.0f};
};

}  // namespace engine
