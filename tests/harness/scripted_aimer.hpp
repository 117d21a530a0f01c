#pragma once

#include <optional>
#include <string>
#include <vector>

#include "harness/game_harness.hpp"

namespace harness {

// Plays the ally's turns like a player of a given skill: presses to aim, drags the reticle
// towards the nearest target marker, and lets go `miss` units beside it (0: dead on; a
// vector for a miss in a direction, e.g. down into the water).
class ScriptedAimer {
 public:
  ScriptedAimer(GameHarness& game, float miss) : m_Game(game), m_Miss(miss, 0.0f) {}
  ScriptedAimer(GameHarness& game, glm::vec2 miss) : m_Game(game), m_Miss(miss) {}

  // Waits for the ready view, aims and releases. False when the turn never came.
  bool PlayTurn(float maxSeconds = 30.0f);
  // From the start of a level to its game over, tapping to play first. The result is the
  // run state's win mark, none when the level did not end in time.
  std::optional<bool> PlayLevel(float maxSeconds = 300.0f);

  // Where the aim line to the nearest marker crosses the reticle's plane, shifted by `miss`;
  // none without markers.
  std::optional<engine::Vector3> AimPoint() const;
  // The strength the game worked out at the last release.
  float lastStrength() const { return m_LastStrength; }
  // The names of the enemy's target points that carried a marker in the last turn, in order.
  const std::vector<std::string>& lastMarkers() const { return m_LastMarkers; }

 private:
  // Drags until the reticle sits on `point` (within a small tolerance) or time runs out.
  bool DragReticleTo(const engine::Vector3& point, float maxSeconds);

  GameHarness& m_Game;
  glm::vec2 m_Miss;
  float m_LastStrength = 0.0f;
  std::vector<std::string> m_LastMarkers;
};

}  // namespace harness
