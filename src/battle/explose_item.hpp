#pragma once

#include "platform/anim/rigidbody.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"

namespace Tarsk {

// A loose object or crew figure that flies off its ship once, when the ship is hit.
class ExploseItem : public engine::Behaviour {
  ENGINE_COMPONENT(ExploseItem)

 public:
  static constexpr float kFallSpeed = -50.0f;
  static constexpr float kFallSeconds = 2.0f;
  static constexpr float kLifeSeconds = 5.0f;

  bool isDisable = false;
  engine::Ref<engine::Rigidbody> rb;

  void Start() override { Init(); }
  void Init();
  void StartExplose(const engine::Vector3& exploseCenter);

  void OnCloned(const engine::CloneMap& map) override { rb = map.Remap(rb); }

 private:
  bool m_Flown = false;
};

}  // namespace Tarsk
