/*
 * Keeps enabled cameras in a registry and converts points between world, viewport and screen
 * space. World points pass through the view and projection matrices, then a divide by w; the way
 * back rebuilds the camera-space point from the lens settings and the distance in z. Screen
 * conversions go through viewport space, and rays are built on the viewport-to-world path. Camera
 * lookups filter the registry down to the running scene.
 */
#include "platform/anim/camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"

namespace engine {
namespace {
// Objects awaiting destruction are left out although they may still be registered. With no current
// engine, cameras of any scene pass.
bool InRunningScene(const Camera* c) {
  const GameObject* go = c->gameObject();
  if (!go || go->IsDestroyRequested() || c->IsDestroyRequested()) return false;
  return !Engine::HasCurrent() || go->scene() == &Engine::Current().scene();
}
}  // namespace

Camera::~Camera() { ComponentRegistry<Camera>::Remove(this, m_Link); }

void Camera::OnEnable() { ComponentRegistry<Camera>::Add(this, m_Link); }

void Camera::OnDisable() { ComponentRegistry<Camera>::Remove(this, m_Link); }

float Camera::aspect() const { return m_HasAspect ? m_Aspect : Screen::aspect(); }

void Camera::set_aspect(float a) {
  // Written as a negated test so that NaN is refused too; a bad value leaves the previous aspect
  // in place.
  if (!(a > 0.0f) || !std::isfinite(a)) return;
  m_Aspect = a;
  m_HasAspect = true;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Matrix4 Camera::projectionMatrix() const {
  // With near at 0, every perspective depth would come out the same, so a small positive minimum
  // is kept.
  const float n = std::max(nearClipPlane, 1e-5f);
  const float f = std::max(farClipPlane, n + 1e-4f);
  if (orthographic) {
    const float h = orthographicSize;
    const float w = h * aspect();
    return glm::ortho(-w, w, -h, h, n, f);
  }
  const float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
  return glm::perspective(glm::radians(fov), aspect(), n, f);
}

Matrix4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  const Vector3 p = t ? t->position() : Vector3(0.0f);
  const Quaternion q = t ? t->rotation() : Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  const Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(q);
  // The flip comes after the inverse. For an unrotated camera at the origin, a point at z = 5
  // stays at 5 through the inverse and becomes -5 in camera space.
  return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
  const Vector4 clip = projectionMatrix() * view;
  float w = clip.w;
  // A point level with the camera has w = 0 in perspective; the tiny substitute avoids a division
  // by zero and keeps the sign of w.
  if (std::abs(w) < 1e-12f) w = w < 0.0f ? -1e-12f : 1e-12f;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const float x = viewport.x * 2.0f - 1.0f;
  const float y = viewport.y * 2.0f - 1.0f;
  const float d = viewport.z;
  Vector3 view;
  if (orthographic) {
    view = Vector3(x * orthographicSize * aspect(), y * orthographicSize, -d);
  } else {
    // Uses the same field of view clamp as projectionMatrix, so both directions agree. At 60
    // degrees and d = 10, the top edge (viewport y = 1) lies about 0.577 * 10 = 5.77 above the
    // view axis.
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)) * 0.5f);
    view = Vector3(x * tanHalf * aspect() * d, y * tanHalf * d, -d);
  }
  return Vector3(cameraToWorldMatrix() * Vector4(view, 1.0f));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
          screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()),
          viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  const float n = std::max(nearClipPlane, 1e-5f);
  const Vector3 onNear = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, n));
  // Orthographic rays all run parallel to the camera's forward; perspective rays spread out from
  // the eye through the near-plane point.
  if (orthographic) return Ray(onNear, transform() ? transform()->forward() : axis::kForward);
  const Vector3 eye = transform() ? transform()->position() : Vector3(0.0f);
  return Ray(onNear, onNear - eye);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : ComponentRegistry<Camera>::All()) {
    if (!InRunningScene(c)) continue;
    if (c->gameObject()->tag() == "MainCamera") return c;
    // Only a fallback: the search goes on, since a tagged camera later in the list wins.
    if (!first) first = c;
  }
  return first;
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
  // Old contents go but the capacity stays, so a caller that reuses the vector seldom allocates.
  out.clear();
  for (Camera* c : ComponentRegistry<Camera>::All())
    if (InRunningScene(c)) out.push_back(c);
  // Insertion sort: stable without the buffer std::stable_sort would allocate; lists are short.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

}  // namespace engine
