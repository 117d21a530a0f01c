#pragma once

#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/transform.hpp"
#include "platform/tween/tween.hpp"

namespace Tarsk {

// Turns the road wheels and walks the chain links of a tracked model, forever, while it runs
// (where pictures are drawn; headless they stand still).
class WheelRoll : public engine::Behaviour {
  ENGINE_COMPONENT(WheelRoll)

 public:
  bool isClockWise = true;
  float timeWheel = 1.0f;
  float timeChain = 0.3f;
  std::vector<engine::Ref<engine::Transform>> wheels;
  std::vector<engine::Ref<engine::Transform>> chains;
  std::vector<engine::Vector3> chainPos;
  std::vector<engine::Quaternion> chainRot;
  bool isInit = false;

  WheelRoll() = default;
  WheelRoll(const WheelRoll& o)
      : engine::Behaviour(o),
        isClockWise(o.isClockWise),
        timeWheel(o.timeWheel),
        timeChain(o.timeChain),
        wheels(o.wheels),
        chains(o.chains),
        chainPos(o.chainPos),
        chainRot(o.chainRot),
        isInit(o.isInit) {}

  void Start() override { Roll(); }
  void OnDestroy() override { Stop(); }
  void Init();
  void Roll();
  void Stop();

  void OnCloned(const engine::CloneMap& map) override {
    for (auto& w : wheels) w = map.Remap(w);
    for (auto& c : chains) c = map.Remap(c);
  }

 private:
  engine::Sequence m_WheelSequence;
  engine::Sequence m_ChainSequence;
};

}  // namespace Tarsk
