#pragma once

// A player who aims: when the bot has done its buying and would fire its direct shot, this
// player takes the turn instead, through the real sniper controls: it presses the screen,
// waits for the sniper view, drags the reticle towards the nearest target marker and lets go.
// How near it lets go is its skill: the release point lies off the marker by a seeded random
// error whose spread, in reticle units (the units of the aim plane, where the full-strength
// radius of a marker is the reticle's `distMaxDamage`, 25 in the shipped scene), is
//   sigma = (1 - skill) x 10   on each axis (a normal distribution),
// so `aim:1` releases on the marker (strength 1), `aim:0.5` about 6 units off on average
// (strength about 0.3; a boss counts a third of the distance) and `aim:0` about 12.5 units
// off (about 0.1, and off a small ship now and then: a miss).

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <random>

#include "platform/core/math.hpp"

namespace engine {
class HeadlessBackend;
}

namespace skarrow::sim {

class AimingPlayer {
 public:
  static constexpr float kSpreadAtSkillZero = 10.0f;

  AimingPlayer(float skill, std::uint32_t seed);

  float skill() const { return m_Skill; }
  // The bot hands over the shot of this turn.
  void TakeTurn() {
    m_TurnWaiting = true;
    m_Tries = 0;
  }
  // Before every frame: press, drag or release as the turn goes.
  void BeforeFrame(engine::HeadlessBackend& backend);

  int shotsAimed() const { return m_ShotsAimed; }

 private:
  enum class Step { Idle, Pressed, Dragging };
  void Release(engine::HeadlessBackend& backend);

  float m_Skill;
  std::mt19937 m_Random;
  std::normal_distribution<float> m_Error{0.0f, 1.0f};
  bool m_TurnWaiting = false;
  Step m_Step = Step::Idle;
  int m_Frames = 0;   // in the current step
  int m_Settled = 0;  // frames with the reticle on the point
  glm::vec2 m_Finger{0.0f};
  engine::Vector2 m_Offset{0.0f};
  int m_ShotsAimed = 0;
  int m_Tries = 0;  // presses this turn that did not start an aim
};

}  // namespace skarrow::sim
