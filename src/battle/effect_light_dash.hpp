#pragma once

#include <cmath>

#include "platform/core/behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"

namespace Tarsk {

// A light that sweeps across a UI element from one side to the other, over and over, where
// pictures are drawn.
class EffectLightDash : public engine::Behaviour {
  ENGINE_COMPONENT(EffectLightDash)

 public:
  float duration = 2.0f;
  float minMaxX = 0.0f;
  bool leftToRight = true;

  void Start() override { m_Elapsed = 0.0f; }
  void Update() override {
    if (!engine::Engine::PicturesDrawn()) return;  // only seen: nothing reads where it is
    m_Elapsed += engine::Time::deltaTime();
    if (duration <= 0.0f) return;
    const float s = leftToRight ? 1.0f : -1.0f;
    engine::Vector3 p = transform()->localPosition();
    p.x = s * (2.0f * minMaxX * std::fmod(m_Elapsed, duration) / duration - minMaxX);
    transform()->set_localPosition(p);
  }

 private:
  float m_Elapsed = 0.0f;
};

}  // namespace Tarsk
