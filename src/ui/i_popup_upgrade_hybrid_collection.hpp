#pragma once

#include "data/upgrade_type.hpp"

namespace Tarsk {

// What the screen asks of the hybrid collection's upgrade popup: after an attack or health
// upgrade, deal the current ship's card and play the stat rising from `oldValue` to `newValue`;
// the popup's own claim button closes it.
class IPopupUpgradeHybridCollection {
 public:
  virtual ~IPopupUpgradeHybridCollection() = default;
  virtual void ShowUpgrade(UpgradeType upgradeType, int oldValue, int newValue) = 0;
};

}  // namespace Tarsk
