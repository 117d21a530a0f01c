#pragma once

#include <vector>

#include "battle/sniper_target.hpp"
#include "platform/anim/collider.hpp"
#include "platform/anim/not_copied.hpp"
#include "platform/anim/plane.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/transform.hpp"

namespace Tarsk {

// The aim points of an enemy ship: three of its target points get a marker each time the
// ally aims, and its colliders say what counts as the ship.
class ShipSniper : public engine::Behaviour {
  ENGINE_COMPONENT(ShipSniper)

 public:
  static constexpr int kMarkers = 3;

  engine::Ref<engine::Transform> randomTargetParent;
  engine::Ref<engine::GameObject> templateAimTarget;
  std::vector<engine::Ref<engine::Collider>> listColliders;  // empty: every collider counts
  std::vector<engine::Ref<engine::Transform>> listMaxDamageTarget;
  std::vector<engine::Ref<engine::GameObject>> listAimTarget;
  std::vector<engine::Ref<SniperTarget>> allTargets;

  ShipSniper() = default;
  ShipSniper(const ShipSniper& o)
      : engine::Behaviour(o),
        randomTargetParent(o.randomTargetParent),
        templateAimTarget(o.templateAimTarget),
        listColliders(o.listColliders) {}

  bool IsOnShip(const engine::Collider* collider) const;
  void SetNewMaxDamageTarget();
  void HideAimTarget();
  // The markers copied while the level is set up, not at the first aim.
  void PrepareMarkers();
  engine::Plane GetPlaneTargets() const;

  void OnCloned(const engine::CloneMap& map) override;

 private:
  // The ship's target points, found once, with room made for the turns' markers.
  void GatherTargets();

  engine::NotCopied<std::vector<engine::Ref<SniperTarget>>> m_Order;  // the shuffle's storage
};

}  // namespace Tarsk
