#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/transform.hpp"

namespace Tarsk {

// The ally's aim data: where the sniper view put the shot, and whether it misses.
class Cannon : public engine::Behaviour {
  ENGINE_COMPONENT(Cannon)

 public:
  engine::Ref<engine::Transform> cameraSniperPos;
  engine::Ref<engine::Transform> cameraBulletPos;    // kept with the model; nothing reads it
  engine::Ref<engine::Transform> cameraPowerBarPos;  // kept with the model; nothing reads it
  engine::Ref<engine::Transform> bullet;             // the aim ray starts here
  engine::Vector3 targetPos{0.0f};
  bool isMissShot = false;

  void OnCloned(const engine::CloneMap& map) override {
    cameraSniperPos = map.Remap(cameraSniperPos);
    cameraBulletPos = map.Remap(cameraBulletPos);
    cameraPowerBarPos = map.Remap(cameraPowerBarPos);
    bullet = map.Remap(bullet);
  }
};

}  // namespace Tarsk
