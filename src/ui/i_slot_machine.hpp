#pragma once

namespace Tarsk {

// What the game-over screen asks of its slot machine. The machine raises
// "GamePlay.SLOT_MACHINE_DONE" once its reel has stopped and the level's gold is multiplied;
// the screen's collect buttons wait for that whenever the machine is shown.
class ISlotMachine {
 public:
  virtual ~ISlotMachine() = default;
  virtual void SetActive(bool active) = 0;
  // Spins with the odds after a win or a loss; nothing happens while the machine is hidden.
  virtual void SetData(bool isWin) = 0;
};

}  // namespace Tarsk
