/*
 * Places aim markers on a ship's target points and tells which colliders belong to the ship. The
 * points are gathered into allTargets, then each new aim shuffles a copy of that list, hands back
 * the previous markers and spawns pooled ones under the first usable points. listAimTarget holds
 * the markers and listMaxDamageTarget the points under them; they are filled and cleared together,
 * so equal indexes match.
 */
#include "battle/ship_sniper.hpp"

#include "framework/utils/random_utils.hpp"
#include "platform/core/game_object.hpp"
#include "platform/log/log.hpp"
#include "platform/pool/pool_manager.hpp"

namespace Tarsk {

bool ShipSniper::IsOnShip(const engine::Collider* collider) const {
  // Null is rejected before the empty list gets its say, since an empty list accepts whatever
  // collider it is given.
  if (!collider) return false;
  if (listColliders.empty()) return true;
  for (const auto& c : listColliders)
    if (c.Get() == collider) return true;
  return false;
}

void ShipSniper::OnCloned(const engine::CloneMap& map) {
  // Remapped before GatherTargets, which searches under randomTargetParent and would otherwise
  // collect the template's points.
  randomTargetParent = map.Remap(randomTargetParent);
  templateAimTarget = map.Remap(templateAimTarget);
  for (auto& c : listColliders) c = map.Remap(c);
  GatherTargets();  // a copy is made while a level is set up: ready before its first turn
}

void ShipSniper::GatherTargets() {
  if (!allTargets.empty()) return;
  if (engine::Transform* parent = randomTargetParent.Get()) {
    std::vector<SniperTarget*> found;
    parent->gameObject()->GetComponentsInChildren<SniperTarget>(found, true);
    for (SniperTarget* t : found) {
      allTargets.emplace_back(t);
      // Handed-back markers stay under the points they marked: room for all of them.
      t->transform()->ReserveChildren(kMarkers);
    }
  }
  if (static_cast<int>(allTargets.size()) < kMarkers)
    engine::Log::Warning("ShipSniper: " + gameObject()->name() + " has fewer than three target points");
  m_Order.value.reserve(allTargets.size());
  listAimTarget.reserve(kMarkers);
  listMaxDamageTarget.reserve(kMarkers);
}

void ShipSniper::SetNewMaxDamageTarget() {
  GatherTargets();
  // Shuffled in storage kept from the last turn.
  std::vector<engine::Ref<SniperTarget>>& order = m_Order.value;
  // Starting from allTargets each turn keeps last turn's order out of the new shuffle.
  order = allTargets;
  RandomUtils::Shuffle(order);  // the markers follow the level seed
  // Empties both lists, so the count tested in the loop starts at zero.
  HideAimTarget();
  engine::GameObject* marker = templateAimTarget.Get();
  if (!marker) return;
  marker->SetActive(false);
  for (const auto& t : order) {
    // Only spawned markers count: if the first of five points is gone, the second to fourth get
    // them.
    if (static_cast<int>(listAimTarget.size()) >= kMarkers) break;
    SniperTarget* target = t.Get();
    if (!target) continue;
    engine::GameObject* copy = engine::PoolManager::Spawn(*marker, target->transform());
    if (!copy) continue;
    copy->transform()->set_localPosition(engine::Vector3(0.0f));
    copy->transform()->set_localScale(marker->transform()->localScale());
    // The template's world rotation makes the markers face alike, however their points are turned.
    copy->transform()->set_rotation(marker->transform()->rotation());
    copy->SetActive(true);
    listAimTarget.emplace_back(copy);
    listMaxDamageTarget.emplace_back(target->transform());
  }
}

void ShipSniper::PrepareMarkers() {
  if (const engine::GameObject* marker = templateAimTarget.Get())
    engine::PoolManager::Prewarm(*marker, kMarkers);
}

void ShipSniper::HideAimTarget() {
  // The markers are pooled copies: handed back rather than destroyed.
  for (auto& m : listAimTarget)
    if (engine::GameObject* go = m.Get()) engine::PoolManager::Despawn(go);
  listAimTarget.clear();
  listMaxDamageTarget.clear();
}

engine::Plane ShipSniper::GetPlaneTargets() const {
  const engine::Transform* t = randomTargetParent.Get();
  if (!t) return engine::Plane(transform()->forward(), transform()->position());
  return engine::Plane(t->forward(), t->position());
}

}  // namespace Tarsk
