/*
 * Measures a world object's box against a camera: how far it reaches in front of its anchor, and
 * whether its middle is on screen.
 */
#include "platform/ui/world_element_bounds.hpp"

#include <algorithm>

#include "platform/core/transform.hpp"

namespace engine {

float WorldElementBounds::NearReach(const Camera& camera) const {
  const Transform* t = transform();
  if (!t) return 0.0f;
  const Matrix4 view = camera.worldToCameraMatrix();
  auto depth = [&](const Vector3& local) { return -(view * Vector4(t->TransformPoint(local), 1.0f)).z; };
  const float anchor = depth(Vector3(0.0f));
  // Starting from the anchor keeps the result from going below 0; anchor depth 50 and nearest
  // corner 42 give 8.
  float nearest = anchor;
  const Vector3 half = glm::abs(size) * 0.5f;
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of the index picks one axis's side: 5 is (+, -, +).
    const Vector3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
    nearest = std::min(nearest, depth(center + sign * half));
  }
  return anchor - nearest;
}

bool WorldElementBounds::MiddleInView(const Camera& camera, int width, int height) const {
  const Transform* t = transform();
  if (!t || width <= 0 || height <= 0) return false;
  const Vector3 screen = camera.WorldToScreenPoint(t->TransformPoint(center));
  return screen.z > camera.nearClipPlane && screen.x >= 0.0f && screen.y >= 0.0f &&
         screen.x <= static_cast<float>(width) && screen.y <= static_cast<float>(height);
}

}  // namespace engine
