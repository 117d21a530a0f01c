#pragma once

// Where a scripted player aims: the point on the reticle's plane over the nearest target
// marker of the current enemy, and the finger's screen point that brings the reticle there.
// The designer's aiming player and the tests' aimer both aim through these and then press,
// drag and release through the real controls, so their shots go where a player's would.

#include <glm/vec2.hpp>
#include <optional>

#include "platform/core/math.hpp"

namespace Tarsk {

class GamePlayGroup;

class AimSolver {
 public:
  // Where the line from the ally's muzzle to the nearest marker crosses the reticle's plane;
  // none without a reticle, an ally's cannon or markers.
  static std::optional<engine::Vector3> NearestMarkerPoint(const GamePlayGroup& group);

  // The finger's screen point (pixels, origin bottom-left) that moves the reticle's target
  // onto `point`, kept out of the screen's edge zones (where the reticle is pushed on by
  // itself); none without the reticle or the sniper's input camera.
  static std::optional<glm::vec2> FingerFor(const GamePlayGroup& group, const engine::Vector3& point);

  // The reticle within `tolerance` of `point` on its plane.
  static bool ReticleAt(const GamePlayGroup& group, const engine::Vector3& point, float tolerance = 0.25f);
};

}  // namespace Tarsk
