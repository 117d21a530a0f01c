/*
 * Converts between Euler angles in degrees and quaternions, builds look rotations and measures
 * signed angle differences. Both Euler directions share one order: z is applied first, then x,
 * then y.
 */
#include "platform/core/math.hpp"

#include <cmath>

namespace engine {

Quaternion Euler(const Vector3& d) {
  const Vector3 r = glm::radians(d);
  return glm::angleAxis(r.y, axis::kUp) * glm::angleAxis(r.x, axis::kRight) *
         glm::angleAxis(r.z, axis::kForward);
}

Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }

static float Wrap360(float deg) {
  float w = std::fmod(deg, 360.0f);
  if (w < 0.0f) w += 360.0f;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which must wrap to 0.
  if (w >= 360.0f) w -= 360.0f;
  return w;
}

Vector3 ToEuler(const Quaternion& q) {
  // R = Ry * Rx * Rz; glm matrices are column-major (m[col][row]).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Rounding can push the value just past 1, where asin gives NaN.
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  const Vector3 f = forward / len;
  Vector3 r = glm::cross(up, f);
  // When up is parallel to f the cross product vanishes, so another axis stands in.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? axis::kUp : axis::kForward, f);
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

float DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  // Takes the short way round: from 350 to 10, d is -340 and becomes 20.
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace engine
