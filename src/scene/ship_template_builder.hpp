#pragma once

#include "battle/ship.hpp"
#include "platform/core/scene.hpp"
#include "scene/models/ship_model.hpp"

namespace skarrow::scene {

// Turns a ship model into a ship template: the objects of hull, turret, crew and fragments,
// every anchor the battle uses (camera viewpoints, bullet and target, effects, HP bar, plate),
// and the Ship component wired to them.
class ShipTemplateBuilder {
 public:
  struct Options {
    bool isAlly = false;      // the player's models (listed templates) are marked as ally ships
    bool withCannon = false;  // the ally's aim data
    float scale = 1.0f;
    // The model stands in a holder under the root. Enemy models are authored facing back
    // (yaw 180), so that every ship's root faces +Z like the spawn points and an ally model
    // sailing for the enemy only needs to be mirrored.
    float bodyYaw = 0.0f;
    float bodyScale = 1.0f;
    int hitPointsShown = 100;
  };

  // Built inactive under `parent`, at the origin, its root facing +Z.
  static Tarsk::Ship* Build(engine::Scene& scene, const models::ShipModel& model, engine::Transform* parent,
                            const Options& options);

  // Viewpoints in ship space, so every model gets the same framing for its size.
  static models::Pose CannonCameraPose(const models::ShipModel& model);
  static models::Pose WaitEnemyCameraPose(const models::ShipModel& model);
  static models::Pose WinCameraPose(const models::ShipModel& model);
  static models::Pose SniperCameraPose(const models::ShipModel& model);
};

}  // namespace skarrow::scene
