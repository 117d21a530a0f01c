/*
 * Throws one object away from a blast centre, once, then destroys it. Init attaches a kinematic
 * body that holds still until the blast; StartExplose unparents the object, sets its velocity and
 * spin, and leaves the fall to a tween and the removal to a delayed call.
 */
#include "battle/explose_item.hpp"

#include "battle/ragdoll_data.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/tween/tweens.hpp"

namespace Tarsk {

void ExploseItem::Init() {
  if (isDisable || rb) return;
  engine::Rigidbody* body = gameObject()->GetComponent<engine::Rigidbody>();
  if (!body) body = gameObject()->AddComponent<engine::Rigidbody>();
  // Kinematic also means "still waiting": StartExplose turns away a body that is already released.
  body->isKinematic = true;
  rb = body;
}

void ExploseItem::StartExplose(const engine::Vector3& exploseCenter) {
  if (isDisable) return;
  Init();
  engine::Rigidbody* body = rb.Get();
  if (!body || !body->isKinematic || m_Flown) return;  // it flies once
  m_Flown = true;
  transform()->SetParent(nullptr, true);
  if (auto* animator = body->gameObject()->GetComponent<engine::Animator>()) animator->set_enabled(false);
  float lift = 4.0f * engine::Random::Range(0.6f, 1.2f);
  float push = 12.0f;
  if (auto* ragdoll = body->gameObject()->GetComponent<RagdollData>()) {
    ragdoll->SetFreePhysic();
    // From here on the ragdoll's root body is the one launched and tweened, while rb keeps its old
    // value.
    if (ragdoll->rootBody) body = ragdoll->rootBody.Get();
    lift = 3.0f;
    push = 96.0f;
  }
  body->mass = 1.0f;
  body->isKinematic = false;
  body->useGravity = false;
  body->detectCollisions = false;
  engine::Vector3 away = body->position() - exploseCenter;
  // A body right at the centre has no direction to normalise, so it goes straight up.
  away = glm::length(away) > 1e-6f ? glm::normalize(away) : engine::axis::kUp;
  // A body directly to the right with lift 4 and push 12 gets (1, 4, 0) * 12 = (12, 48, 0).
  body->velocity = (away + engine::axis::kUp * lift) * push;
  engine::Vector3 spin(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                       engine::Random::Range(-1.0f, 1.0f));
  spin = glm::length(spin) > 1e-6f ? glm::normalize(spin) : engine::axis::kForward;
  body->AddRelativeTorque(spin * 500.0f);

  // A fall of its own instead of the physics gravity.
  engine::Ref<engine::Rigidbody> flying(body);
  // Only y is written, so the sideways speed from the launch is kept.
  engine::tween::To([flying] { return flying ? flying->velocity.y : 0.0f; },
                    [flying](float y) {
                      if (flying) flying->velocity.y = y;
                    },
                    kFallSpeed, kFallSeconds)
      .SetEase(engine::Ease::Linear)
      .SetLink(engine::Ref<engine::Object>(body));
  engine::Ref<engine::GameObject> self(gameObject());
  engine::tween::DelayedCall(kLifeSeconds, [self] {
    if (self) self->scene()->Destroy(self.Get());
  }).SetLink(engine::Ref<engine::Object>(gameObject()));
}

}  // namespace Tarsk
