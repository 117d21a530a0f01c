#pragma once

namespace Tarsk {

// Bonuses the developer console adds to one side's ships.
struct CheatShip {
  int addDamage = 0;
  int addHitPoint = 0;
};

// The console's battle cheats; all zero unless a developer sets them.
struct Cheat {
  float powerBarSpeed = 1.0f;  // kept for the console; the game does not read it
  CheatShip shipAlly;
  CheatShip shipEnemy;
};

}  // namespace Tarsk
