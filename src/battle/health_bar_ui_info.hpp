#pragma once

namespace Tarsk {

// The parameter of an HP-bar update on the bus: which bar, how many hit points went
// (negative for a heal) and over how long.
struct HealthBarUIInfo {
  bool isAlly = false;
  int damageValue = 0;
  float duration = 0.0f;
};

}  // namespace Tarsk
