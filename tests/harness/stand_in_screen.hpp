#pragma once

#include <glm/vec2.hpp>

namespace harness {

class GameHarness;

// The few events the battle screen raises for a player's taps, raised here in its place
// until the screen's real controls exist. Each also moves the finger as the tap would.
class StandInScreen {
 public:
  explicit StandInScreen(GameHarness& game) : m_Game(game) {}

  // "Tap to play" on the start of a level: the first turn begins.
  void TapToPlay();
  // The first touch of the ally's turn: the sniper view zooms in. The finger stays down.
  void PressToAim(glm::vec2 screen);
  // Collecting the level's gold on the game-over screen: the next level follows.
  void CollectGold();

 private:
  GameHarness& m_Game;
};

}  // namespace harness
