#pragma once

#include <functional>

#include "framework/base_behaviour.hpp"
#include "platform/anim/aim_constraint.hpp"
#include "platform/anim/camera.hpp"
#include "platform/anim/not_copied.hpp"
#include "platform/anim/position_constraint.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tween.hpp"

namespace Tarsk {

// Does the camera work of the battle: moves and turns with tweens, rides on viewpoints,
// zooms by field of view relative to a base fitted to the screen, follows, aims and shakes.
class CameraData : public BaseBehaviour {
  ENGINE_COMPONENT(CameraData)

 public:
  // Kept in the tween itself (a lambda holding a Ref or two fits without a heap block).
  using Callback = engine::TweenCallback;

  engine::Ref<engine::Camera> component;
  engine::Ref<engine::PositionConstraint> positionConstraint;
  engine::Ref<engine::AimConstraint> aimConstraint;
  engine::Ref<engine::Transform> initTransform;
  float fieldOfView = 90.0f;

  // 90 degrees on a 9:16 screen or wider, 100 on 9:20 or narrower, linear between. Once
  // fitted, the camera is fitted again whenever the screen changes shape.
  void FixCameraFOV();
  void SetScaleFOV(float scale);
  void SetZoom(float zoomRatio, float duration, Callback onComplete);
  void SaveInitTransform();
  void SetInitTransform(const engine::Transform& pose);
  void SetParent(engine::Transform* parent);
  void MoveToInitTransform(float time, Callback onComplete);
  void MoveCameraToParent(engine::Transform* target, float time, Callback onComplete);
  // Detached, it moves and turns to `target`'s pose; with `holdFirst`, it stands still for that
  // much of `time` and moves in the rest, arriving when it would have anyway.
  void MoveCameraTo(const engine::Transform* target, float time, Callback onComplete, float holdFirst = 0.0f);
  void SetPositionConstraint(engine::Transform* target);
  void DisablePositionConstraint();
  void SetAimConstraint(engine::Transform* target);
  void SetActiveAimConstraint(bool on);
  void ShakeCamera(float duration, float strength, int vibrato, float randomness, bool snapping,
                   engine::Ease ease, Callback onComplete);

  // Set on the sniper target camera, which reports its scale.
  bool logScale = false;

  void OnCloned(const engine::CloneMap& map) override;
  // A resized window: the base is fitted to the new shape and the camera keeps its zoom.
  void LateUpdate() override;

 private:
  float m_FittedAspect = 0.0f;  // the screen shape the base was fitted to; 0 before the first fit
  struct PoseEnds {
    engine::Vector3 fromP{0.0f}, toP{0.0f};
    engine::Quaternion fromR{1.0f, 0.0f, 0.0f, 0.0f}, toR{1.0f, 0.0f, 0.0f, 0.0f};
  };
  engine::NotCopied<PoseEnds> m_Pose;  // the ends of the pose tween under way

  // Moves and turns (world or local pose) together over `time` after `delay`, then the callback.
  void TweenPose(const engine::Vector3& toPosition, const engine::Quaternion& toRotation, bool local,
                 float time, Callback onComplete, float delay = 0.0f);
};

}  // namespace Tarsk
