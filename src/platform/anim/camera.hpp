#pragma once

#include <cstdint>
#include <vector>

#include "platform/anim/component_registry.hpp"
#include "platform/anim/ray.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view into the scene from its object's position and rotation (scale is ignored). Camera
// space follows the OpenGL convention the renderer uses: the camera looks down its -Z, so
// worldToCameraMatrix flips the object's +Z forward. Screen points are in pixels of the
// Screen, from the bottom-left corner; their z is the distance in front of the camera.
class Camera : public Behaviour {
  ENGINE_COMPONENT(Camera)

 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height, world units
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  float depth = 0.0f;                       // cameras draw in rising depth
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn

  ~Camera() override;

  // Width over height: the screen's unless set.
  float aspect() const;
  void set_aspect(float a);
  void ResetAspect() { m_HasAspect = false; }
  int pixelWidth() const;
  int pixelHeight() const;

  Matrix4 projectionMatrix() const;
  Matrix4 worldToCameraMatrix() const;
  Matrix4 cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // x, y in viewport units (0..1), z the distance in front of the camera.
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the point (z ignored).
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

  // The first live camera tagged "MainCamera" in the running scene, else the first live
  // camera; null when there is none.
  static Camera* main();
  // The running scene's live cameras in drawing order (rising depth), into `out`.
  static void GetAllCameras(std::vector<Camera*>& out);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float m_Aspect = 1.0f;
  bool m_HasAspect = false;
  ComponentRegistry<Camera>::Link m_Link;
};

}  // namespace engine
