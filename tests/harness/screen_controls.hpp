#pragma once

#include <glm/vec2.hpp>

namespace engine {
class Button;
}

namespace harness {

class GameHarness;

// The battle screen's controls as a player's finger reaches them: each press lands on the
// screen where the control is drawn and goes through the event system like a real touch.
class ScreenControls {
 public:
  explicit ScreenControls(GameHarness& game) : m_Game(game) {}

  // "TAP TO PLAY" at the start of a level: a tap anywhere on the screen.
  void TapToPlay();
  // The first touch of the ally's turn: the sniper view zooms in. The finger stays down.
  void PressToAim(glm::vec2 screen);
  // "NEXT" or "RETRY" on the game-over screen: collects the gold; the next level follows.
  // False when neither button is shown.
  bool CollectGold();
  // The tripling offer of the game-over screen; false when it is not shown.
  bool TakeTripleReward();
  // The start screen's settings button; false when it is not shown.
  bool OpenSettings();
  // Taps the middle of a shown control; false when it is hidden.
  bool Press(const engine::Button* button);

 private:
  GameHarness& m_Game;
};

}  // namespace harness
