#pragma once

#include "data/upgrade_type.hpp"

namespace engine {
class Button;
}

namespace Tarsk {

// What the screen asks of the simple ship-progress panel: show it after an upgrade, the claim
// button it binds, and whether the last upgrade reached a new ship.
class IShipProgress {
 public:
  virtual ~IShipProgress() = default;
  virtual void Show(UpgradeType upgradeType) = 0;
  virtual void Hide() = 0;
  virtual engine::Button* ClaimButton() = 0;
  virtual bool IsUnlockNewShip() const = 0;
  virtual void ClearUnlockNewShip() = 0;
};

}  // namespace Tarsk
