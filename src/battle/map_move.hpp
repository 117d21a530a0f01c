#pragma once

#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/transform.hpp"

namespace Tarsk {

// Scrolls the sea tiles past the ships and puts each back in front once it has left.
class MapMove : public engine::Behaviour {
  ENGINE_COMPONENT(MapMove)

 public:
  static constexpr float kWrapLocalX = -800.0f;
  static constexpr float kReentryOffset = 20.0f;

  std::vector<engine::Ref<engine::Transform>> maps;
  std::vector<engine::Ref<engine::Transform>> mapResetPos;  // one per tile
  float speed = 10.0f;

  void Pause() { m_IsRun = false; }
  void Resume() { m_IsRun = true; }

  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  bool m_IsRun = true;
};

}  // namespace Tarsk
