/*
 * Works out aiming in two steps: a point on the reticle's plane that lies on the line of fire to a
 * marker, then the finger position that draws the reticle to it. ReticleAt tells when the reticle
 * has arrived. Nothing is stored or moved here, so a caller can ask again as the ships and the
 * reticle move.
 */
#include "autoplay/aim_solver.hpp"

#include <algorithm>
#include <cmath>

#include "battle/aim_sniper.hpp"
#include "battle/camera_data.hpp"
#include "battle/cannon.hpp"
#include "battle/game_play_group.hpp"
#include "battle/ship.hpp"
#include "battle/ship_sniper.hpp"
#include "platform/anim/camera.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"

namespace Tarsk {

std::optional<engine::Vector3> AimSolver::NearestMarkerPoint(const GamePlayGroup& group) {
  const AimSniper* aim = group.aimSniper.Get();
  const Ship* ally = group.ally.Get();
  const Ship* enemy = group.enemy.Get();
  if (!aim || !ally || !ally->cannon || !ally->cannon->bullet || !enemy || !enemy->sniper)
    return std::nullopt;
  const engine::Vector3 from = ally->cannon->bullet->position();
  const engine::Vector3 reticle = aim->transform()->position();
  std::optional<engine::Vector3> best;
  float bestDistance = 0.0f;
  for (const auto& m : enemy->sniper->listAimTarget) {
    const engine::GameObject* marker = m.Get();
    if (!marker) continue;
    const engine::Vector3 to = marker->transform()->position();
    // A marker level with the muzzle in z gives a line that runs along the plane, and the division
    // below would blow up.
    if (std::abs(to.z - from.z) < 1e-3f) continue;
    // With the muzzle at z = 0, the reticle at 20 and the marker at 100, t is 0.2, so a marker 10
    // to the right is aimed at 2 to the right.
    const float t = (reticle.z - from.z) / (to.z - from.z);
    const engine::Vector3 onPlane = from + (to - from) * t;
    const float d = glm::length(engine::Vector2(onPlane.x - reticle.x, onPlane.y - reticle.y));
    // Nearest means nearest to the reticle on its plane, not nearest to the ship.
    if (!best || d < bestDistance) {
      best = onPlane;
      bestDistance = d;
    }
  }
  return best;
}

std::optional<glm::vec2> AimSolver::FingerFor(const GamePlayGroup& group, const engine::Vector3& point) {
  const AimSniper* aim = group.aimSniper.Get();
  const CameraData* input = group.cameraSniperInput.Get();
  if (!aim || !input || !input->component) return std::nullopt;
  const engine::Vector3 at = aim->transform()->position();
  // The reticle heads for a target that moves with the finger, scaled by dragScale: put the
  // finger where the target lands on the point, and the reticle catches up.
  const float scale = std::max(0.05f, aim->dragScale);
  // The error is taken from the reticle's target, not from the reticle, which may still be moving.
  // An error of 2 with a dragScale of 0.5 puts the finger 4 units from dragOldPos.
  const engine::Vector3 targetError{point.x - aim->targetPos.x, point.y - aim->targetPos.y, 0.0f};
  const engine::Vector3 fingerWorld = aim->dragOldPos + targetError / scale;
  const engine::Vector3 s = input->component->WorldToScreenPoint({fingerWorld.x, fingerWorld.y, at.z});
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // On a screen 1000 pixels wide, x stays between 120 and 880.
  return glm::vec2{std::clamp(s.x, w * 0.12f, w * 0.88f), std::clamp(s.y, 1.0f, h - 1.0f)};
}

bool AimSolver::ReticleAt(const GamePlayGroup& group, const engine::Vector3& point, float tolerance) {
  const AimSniper* aim = group.aimSniper.Get();
  if (!aim) return false;
  const engine::Vector3 at = aim->transform()->position();
  return glm::length(engine::Vector2(point.x - at.x, point.y - at.y)) < tolerance;
}

}  // namespace Tarsk
