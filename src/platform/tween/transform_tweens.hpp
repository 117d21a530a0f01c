/*
 * Each builder makes a tween from a getter and a setter that hold a Ref to the transform and test
 * it on every call, so a step that runs after the transform is gone reads a fixed fallback and
 * writes nothing. The result then passes through Linked, which attaches target and link. The
 * transform must not be null when a builder is called, since Linked dereferences it at once.
 */
#pragma once

// Tweens of a transform's pose, each targeted at and linked to the transform, so that
// `tween::Kill(transform)` stops them and a destroyed object ends them.

#include "platform/core/math.hpp"
#include "platform/core/transform.hpp"
#include "platform/tween/tweens.hpp"

namespace engine::tween {

// Target and link are different objects: the target is the Transform pointer itself, the link a
// Ref to its game object.
inline Tween Linked(Tween t, Transform* tr) { return t.SetTarget(tr).SetLink(Ref<Object>(tr->gameObject())); }

inline Tween Move(Transform* tr, const Vector3& to, float duration) {
  // Both lambdas copy this Ref instead of the raw pointer, which they could not test for a
  // destroyed transform.
  Ref<Transform> r(tr);
  return Linked(To([r] { return r ? r->position() : Vector3(0.0f); },
                   [r](const Vector3& p) {
                     if (r) r->set_position(p);
                   },
                   to, duration),
                tr);
}

inline Tween LocalMove(Transform* tr, const Vector3& to, float duration) {
  Ref<Transform> r(tr);
  return Linked(To([r] { return r ? r->localPosition() : Vector3(0.0f); },
                   [r](const Vector3& p) {
                     if (r) r->set_localPosition(p);
                   },
                   to, duration),
                tr);
}

// One axis (0 x, 1 y, 2 z) of the world or local position; the others stay free to change.
inline Tween MoveAxis(Transform* tr, int axis, float to, float duration, bool local = false) {
  // `axis` is used as an index without a check, so it must be 0, 1 or 2. It and `local` are fixed
  // when the tween is made.
  Ref<Transform> r(tr);
  return Linked(To([r, axis, local] { return r ? (local ? r->localPosition() : r->position())[axis] : 0.0f; },
                   [r, axis, local](float v) {
                     if (!r) return;
                     // The position is read afresh on each step and only one component replaced,
                     // so changes other code makes to the remaining axes survive: (1, 2, 3) with
                     // axis 1 and v = 5 becomes (1, 5, 3).
                     Vector3 p = local ? r->localPosition() : r->position();
                     p[axis] = v;
                     if (local)
                       r->set_localPosition(p);
                     else
                       r->set_position(p);
                   },
                   to, duration),
                tr);
}

inline Tween LocalRotate(Transform* tr, const Vector3& euler, float duration,
                         RotateMode mode = RotateMode::Fast) {
  Ref<Transform> r(tr);
  // Getter and setter must use the same space, here local angles; `mode` goes to ToEuler
  // unchanged.
  return Linked(ToEuler([r] { return r ? r->localEulerAngles() : Vector3(0.0f); },
                        [r](const Vector3& e) {
                          if (r) r->set_localEulerAngles(e);
                        },
                        euler, duration, mode),
                tr);
}

inline Tween Rotate(Transform* tr, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast) {
  Ref<Transform> r(tr);
  return Linked(ToEuler([r] { return r ? r->eulerAngles() : Vector3(0.0f); },
                        [r](const Vector3& e) {
                          if (r) r->set_eulerAngles(e);
                        },
                        euler, duration, mode),
                tr);
}

inline Tween Scale(Transform* tr, const Vector3& to, float duration) {
  Ref<Transform> r(tr);
  // The fallback is a scale of one, not zero as in the other builders.
  return Linked(To([r] { return r ? r->localScale() : Vector3(1.0f); },
                   [r](const Vector3& s) {
                     if (r) r->set_localScale(s);
                   },
                   to, duration),
                tr);
}

}  // namespace engine::tween
