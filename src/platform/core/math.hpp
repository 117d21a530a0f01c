#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in [0, 1]

// Axis conventions of the engines players know: +X right, +Y up, +Z forward.
namespace axis {
inline constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};
}  // namespace axis

// Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw).
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
// The inverse of Euler, each angle in [0, 360).
Vector3 ToEuler(const Quaternion& q);
// Rotation that turns +Z to `forward` with +Y as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = axis::kUp);
float DeltaAngle(float current, float target);

}  // namespace engine
