/*
 * Drives one camera's pose and field of view, mostly through tweens. Zoom is handled as a ratio to
 * `fieldOfView`, the base fitted to the screen, so a new screen shape changes the base and leaves
 * the ratio. Moves to a viewpoint go through TweenPose, which allows one at a time and keeps its
 * ends in m_Pose. The parent is changed before that tween starts, because the start pose is read
 * in local or world space at that moment.
 */
#include "battle/camera_data.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tweens.hpp"

namespace Tarsk {

namespace tw = engine::tween;

void CameraData::FixCameraFOV() {
  // The divisor is negative, so a narrower screen raises t. An aspect of 0.5 gives -0.0625 /
  // -0.1125, about 0.556, and so a base of about 95.6 degrees.
  const float t = std::clamp((engine::Screen::aspect() - 0.5625f) / (0.45f - 0.5625f), 0.0f, 1.0f);
  fieldOfView = 90.0f + (100.0f - 90.0f) * t;
  m_FittedAspect = engine::Screen::aspect();
  if (engine::Camera* cam = component.Get()) cam->fieldOfView = fieldOfView;
}

void CameraData::LateUpdate() {
  // Zero means no fit has been made yet, and such a camera keeps the field of view it has.
  if (m_FittedAspect <= 0.0f || engine::Screen::aspect() == m_FittedAspect) return;
  engine::Camera* cam = component.Get();
  // Read before the refit, which writes the bare base to the camera and would lose the zoom. A
  // camera at 45 on a base of 90 has ratio 0.5; if the base becomes 100, it gets 50.
  const float zoomRatio = cam && fieldOfView > 0.0f ? cam->fieldOfView / fieldOfView : 1.0f;
  FixCameraFOV();
  if (cam) cam->fieldOfView = fieldOfView * zoomRatio;
}

void CameraData::SetScaleFOV(float scale) {
  // The refit resets the camera to the base first, so scales do not pile up: 0.5 applied twice
  // still gives half the base, not a quarter.
  FixCameraFOV();
  if (engine::Camera* cam = component.Get()) cam->fieldOfView *= scale;
  if (logScale) {
    // Written on the stack: the same text as std::to_string gives, without a heap block.
    char text[64];
    std::snprintf(text, sizeof text, "scale camera:%f", static_cast<double>(scale));
    engine::Log::Info(text);
  }
}

void CameraData::SetZoom(float zoomRatio, float duration, Callback onComplete) {
  engine::Camera* cam = component.Get();
  if (!cam) {
    // Callers continue the turn from this callback, so it has to run even with nothing to zoom.
    if (onComplete) onComplete();
    return;
  }
  // The tween runs on the ratio to the base, so a base refitted mid-zoom (a resize) is
  // followed to the end.
  engine::Ref<engine::Camera> c(cam);
  engine::Ref<CameraData> self(this);
  tw::To(
      [c, self] { return c && self && self->fieldOfView > 0.0f ? c->fieldOfView / self->fieldOfView : 1.0f; },
      [c, self](float ratio) {
        if (c && self) c->fieldOfView = self->fieldOfView * ratio;
      },
      zoomRatio, duration)
      .SetTarget(cam)
      .SetLink(engine::Ref<engine::Object>(cam))
      .OnComplete(std::move(onComplete));
}

void CameraData::SaveInitTransform() {
  engine::Scene* scene = gameObject()->scene();
  // The old marker is removed first, so repeated saves leave one. The new one is a sibling of the
  // camera, not its child, and so stays behind when the camera moves.
  if (engine::Transform* old = initTransform.Get()) scene->Destroy(old->gameObject());
  engine::GameObject* pose =
      scene->CreateGameObject("InitTransform - " + gameObject()->name(), transform()->parent());
  pose->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
  pose->transform()->set_localScale(transform()->localScale());
  initTransform = pose->transform();
}

void CameraData::SetInitTransform(const engine::Transform& pose) {
  // Detached before saving, so the marker is also made without a parent and no moving object
  // carries it along.
  transform()->SetParent(nullptr, true);
  transform()->SetPositionAndRotation(pose.position(), pose.rotation());
  transform()->set_localScale(pose.localScale());
  SaveInitTransform();
}

void CameraData::SetParent(engine::Transform* parent) { transform()->SetParent(parent, true); }

void CameraData::MoveToInitTransform(float time, Callback onComplete) {
  engine::Transform* home = initTransform.Get();
  // A missing or already reached home counts as arrival. Position alone is compared; rotation
  // plays no part.
  if (!home || glm::length(transform()->position() - home->position()) < 1e-4f) {
    if (onComplete) onComplete();
    return;
  }
  MoveCameraTo(home, time, std::move(onComplete));
}

void CameraData::TweenPose(const engine::Vector3& toPosition, const engine::Quaternion& toRotation,
                           bool local, float time, Callback onComplete, float delay) {
  engine::Transform* t = transform();
  // This must come before m_Pose is overwritten: a tween still running would read the new ends
  // from the shared member. The killed move's callback is dropped with it.
  tw::Kill(t);
  // Taken now and not after the delay, so the camera should not be moved by other code during a
  // hold.
  const engine::Vector3 fromPosition = local ? t->localPosition() : t->position();
  const engine::Quaternion fromRotation = local ? t->localRotation() : t->rotation();
  // One pose tween at a time (the kill above ends the last), so the camera keeps its ends;
  // the setter then holds only the camera and fits the tween's own storage.
  m_Pose.value = {fromPosition, toPosition, fromRotation, toRotation};
  engine::Ref<CameraData> self(this);
  tw::To([] { return 0.0f; },
         [self, local](float k) {
           if (!self) return;
           engine::Transform* ref = self->transform();
           const PoseEnds& pose = self->m_Pose.value;
           const engine::Vector3 p = glm::mix(pose.fromP, pose.toP, k);
           const engine::Quaternion r = glm::slerp(pose.fromR, pose.toR, k);
           if (local) {
             ref->set_localPosition(p);
             ref->set_localRotation(r);
           } else {
             ref->SetPositionAndRotation(p, r);
           }
         },
         1.0f, time)
      .SetDelay(delay)
      .SetTarget(t)
      .SetLink(engine::Ref<engine::Object>(t))
      .OnComplete(std::move(onComplete));
}

void CameraData::MoveCameraToParent(engine::Transform* target, float time, Callback onComplete) {
  transform()->SetParent(target, true);
  // The end is a zero offset and the identity rotation (w comes first) in the target's space, so
  // the camera lands on the target even if the target moves during the flight.
  TweenPose(engine::Vector3(0.0f), engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), true, time,
            std::move(onComplete));
}

void CameraData::MoveCameraTo(const engine::Transform* target, float time, Callback onComplete,
                              float holdFirst) {
  // Done before the null check, so a missing viewpoint still frees the camera from whatever it
  // rode on.
  transform()->SetParent(nullptr, true);
  if (!target) {
    if (onComplete) onComplete();
    return;
  }
  // The hold is taken out of the total: 1.5 s with a hold of 0.6 leaves 0.9 s of motion, and a
  // hold longer than `time` is cut to it. The target's pose is read once here, so its later
  // movement is not followed.
  const float hold = std::clamp(holdFirst, 0.0f, time);
  TweenPose(target->position(), target->rotation(), false, time - hold, std::move(onComplete), hold);
}

void CameraData::SetPositionConstraint(engine::Transform* target) {
  engine::PositionConstraint* pc = positionConstraint.Get();
  if (!pc || !target) return;
  pc->SetSources({engine::ConstraintSource{engine::Ref<engine::Transform>(target), 1.0f}});
  // Measured from where the camera stands and set before activation, so it does not jump: a camera
  // at height 10 over a target at 4 keeps its 6 units.
  pc->translationOffset = transform()->position() - target->position();
  pc->constraintActive = true;
}

void CameraData::DisablePositionConstraint() {
  if (engine::PositionConstraint* pc = positionConstraint.Get()) pc->constraintActive = false;
}

void CameraData::SetAimConstraint(engine::Transform* target) {
  engine::AimConstraint* ac = aimConstraint.Get();
  if (!ac || !target) return;
  ac->constraintActive = true;
  const engine::ConstraintSource source{engine::Ref<engine::Transform>(target), 1.0f};
  // Replacing the first source keeps repeated calls from adding targets that would share the aim.
  if (ac->sourceCount() > 0)
    ac->SetSource(0, source);
  else
    ac->AddSource(source);
}

void CameraData::SetActiveAimConstraint(bool on) {
  if (engine::AimConstraint* ac = aimConstraint.Get()) ac->constraintActive = on;
}

void CameraData::ShakeCamera(float duration, float strength, int vibrato, float randomness, bool snapping,
                             engine::Ease ease, Callback onComplete) {
  engine::Transform* t = transform();
  engine::Ref<engine::Transform> ref(t);
  // Works on the local position, so the shake goes along with a moving parent.
  tw::Shake([ref] { return ref ? ref->localPosition() : engine::Vector3(0.0f); },
            [ref](const engine::Vector3& p) {
              if (ref) ref->set_localPosition(p);
            },
            duration, strength, vibrato, randomness, snapping, true)
      .SetEase(ease)
      .SetLink(engine::Ref<engine::Object>(t))
      .OnComplete(std::move(onComplete));
}

// The remaining members hold plain values and need no remapping.
void CameraData::OnCloned(const engine::CloneMap& map) {
  component = map.Remap(component);
  positionConstraint = map.Remap(positionConstraint);
  aimConstraint = map.Remap(aimConstraint);
  initTransform = map.Remap(initTransform);
}

}  // namespace Tarsk
