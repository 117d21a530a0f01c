/*
 * Swaps a whole model for its physics fragments and back. Start hides the fragments and records
 * their local rest poses; SetExplose() records their world poses, hides the whole renderers and
 * releases the fragments. RevertExplose then flies them to the saved world poses over time, while
 * ResetIntact snaps them to the rest poses at once. Both end with the whole model shown and
 * m_Exploded false, and RevertExplose depends on poses saved by an earlier SetExplose().
 */
#include "battle/explose_multi_parts.hpp"

#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/tween/tweens.hpp"

namespace Tarsk {

namespace tw = engine::tween;

void ExploseMultiParts::Start() {
  if (effect && !effectFx) effectFx = effect->GetComponentInChildren<engine::ParticleEffect>(true);
  for (auto& p : allParts)
    if (engine::Rigidbody* body = p.Get()) {
      body->mass = 1.0f;
      body->isKinematic = true;
      body->detectCollisions = false;
      body->drag = 0.1f;
      body->gameObject()->SetActive(false);
    }
  // Where each fragment sits in the model, to put it back without a flight.
  m_RestPose.clear();
  for (auto& p : allParts) {
    const engine::Rigidbody* body = p.Get();
    // A missing fragment still takes an entry, so an index in m_RestPose means the same fragment
    // as in allParts.
    m_RestPose.emplace_back(
        body ? body->transform()->localPosition() : engine::Vector3(0.0f),
        body ? body->transform()->localRotation() : engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  }
}

void ExploseMultiParts::SaveDataBeforeExplose() {
  allPartsPos.clear();
  allPartsRot.clear();
  for (auto& p : allParts) {
    engine::Rigidbody* body = p.Get();
    // World pose at the moment of the blast, with the same placeholder rule to keep the indexes
    // aligned with allParts.
    allPartsPos.push_back(body ? body->transform()->position() : engine::Vector3(0.0f));
    allPartsRot.push_back(body ? body->transform()->eulerAngles() : engine::Vector3(0.0f));
  }
}

void ExploseMultiParts::SetExplose() {
  SaveDataBeforeExplose();
  engine::Transform* center = debugCenter.Get();
  if (!center) return;  // a model without its centre does not blow apart
  center->gameObject()->SetActive(true);
  // The centre swells from nothing to a scale of 20 in 0.3 s; RevertExplose and ResetIntact shrink
  // it back to zero.
  center->set_localScale(engine::Vector3(0.0f));
  engine::Ref<engine::Transform> c(center);
  tw::To([c] { return c ? c->localScale() : engine::Vector3(0.0f); },
         [c](const engine::Vector3& s) {
           if (c) c->set_localScale(s);
         },
         engine::Vector3(20.0f), 0.3f)
      .SetTarget(center)
      .SetLink(engine::Ref<engine::Object>(center));
  SetExplose(center->position());
}

void ExploseMultiParts::SetIntact(bool intact) {
  for (auto& r : fullRenders)
    if (engine::MeshRenderer* renderer = r.Get()) renderer->set_enabled(intact);
}

// Saves no poses itself; the overload without arguments does that before calling this one. The
// fragments get no impulse here, they are handed to the physics with collisions on.
void ExploseMultiParts::SetExplose(const engine::Vector3&) {
  m_Exploded = true;
  SetIntact(false);
  for (auto& p : allParts)
    if (engine::Rigidbody* body = p.Get()) {
      body->gameObject()->SetActive(true);
      body->isKinematic = false;
      body->detectCollisions = true;
    }
  if (engine::GameObject* fx = effect.Get()) fx->SetActive(true);
  if (engine::ParticleEffect* fx = effectFx.Get()) fx->Play();
}

void ExploseMultiParts::SetDestroy() {
  engine::Scene* scene = gameObject()->scene();
  for (auto& p : allParts)
    if (engine::Rigidbody* body = p.Get()) scene->Destroy(body->gameObject());
  scene->Destroy(gameObject());
}

void ExploseMultiParts::RevertExplose(float time, engine::Ease ease, std::function<void()> onComplete) {
  engine::Ref<ExploseMultiParts> self(this);
  // Counts the fragments still on their way; the last one to arrive puts the model back.
  auto remaining = std::make_shared<int>(0);
  // Shared by every fragment's tween, so it holds the model by a reference and does nothing if the
  // model has gone meanwhile.
  auto finish = [self, onComplete] {
    if (!self) return;
    for (auto& p : self->allParts)
      if (engine::Rigidbody* body = p.Get()) body->gameObject()->SetActive(false);
    self->SetIntact(true);
    self->m_Exploded = false;
    if (onComplete) onComplete();
  };
  // Bounded by both lists: a fragment without a saved pose is not flown back.
  for (size_t i = 0; i < allParts.size() && i < allPartsPos.size(); ++i) {
    engine::Rigidbody* body = allParts[i].Get();
    if (!body) continue;
    // Taken away from the physics first, since from here the tween alone places the fragment.
    body->isKinematic = true;
    body->detectCollisions = false;
    body->velocity = engine::Vector3(0.0f);
    body->angularVelocity = engine::Vector3(0.0f);
    ++*remaining;
    engine::Ref<engine::Rigidbody> b(body);
    const engine::Quaternion fromRot = body->transform()->rotation();
    const engine::Quaternion toRot = engine::Euler(allPartsRot[i]);
    const engine::Vector3 fromPos = body->transform()->position();
    const engine::Vector3 toPos = allPartsPos[i];
    // The tween runs a plain 0 to 1 factor and blends both poses with it: from x = 8 to x = 0, a
    // factor of 0.25 gives 6.
    tw::To([] { return 0.0f; },
           [b, fromPos, toPos, fromRot, toRot](float t) {
             if (!b) return;
             b->MovePosition(glm::mix(fromPos, toPos, t));
             b->MoveRotation(glm::slerp(fromRot, toRot, t));
           },
           1.0f, time)
        .SetEase(ease)
        .SetLink(engine::Ref<engine::Object>(body))
        .OnComplete([b, toPos, toRot, remaining, finish] {
          // The last physics-safe move lands on the next fixed step; the pose is final now.
          if (b) b->transform()->SetPositionAndRotation(toPos, toRot);
          if (--*remaining == 0) finish();
        });
  }
  // With no fragment to move no tween would ever report back, so the model is restored and
  // onComplete called right here.
  if (*remaining == 0) finish();
  if (engine::Transform* center = debugCenter.Get()) {
    tw::Kill(center);
    center->set_localScale(engine::Vector3(0.0f));
  }
}

void ExploseMultiParts::ResetIntact() {
  if (!m_Exploded) return;
  for (size_t i = 0; i < allParts.size(); ++i) {
    engine::Rigidbody* body = allParts[i].Get();
    if (!body) continue;
    tw::Kill(body);
    body->isKinematic = true;
    body->detectCollisions = false;
    body->velocity = engine::Vector3(0.0f);
    body->angularVelocity = engine::Vector3(0.0f);
    if (i < m_RestPose.size()) {
      // Local poses are used because the ship may have moved since the blast, which would make the
      // saved world poses stale.
      body->transform()->set_localPosition(m_RestPose[i].first);
      body->transform()->set_localRotation(m_RestPose[i].second);
    }
    body->gameObject()->SetActive(false);
  }
  if (engine::Transform* center = debugCenter.Get()) {
    tw::Kill(center);
    center->set_localScale(engine::Vector3(0.0f));
  }
  SetIntact(true);
  m_Exploded = false;
}

// Exchanges the references through the clone map; the saved poses are plain values and need no
// remapping.
void ExploseMultiParts::OnCloned(const engine::CloneMap& map) {
  for (auto& r : fullRenders) r = map.Remap(r);
  for (auto& p : allParts) p = map.Remap(p);
  debugCenter = map.Remap(debugCenter);
  effect = map.Remap(effect);
  effectFx = map.Remap(effectFx);
}

}  // namespace Tarsk
