#pragma once

#include "data/upgrade_type.hpp"

namespace Tarsk {

// The upgrade card a choose-one offer grants: `levelAdd` levels of `type`.
struct UpgradeCardOffer {
  UpgradeType type = UpgradeType::Attack;
  int levelAdd = 0;
};

// What the screen asks of the choose-one upgrade popup (which lives with the card views above
// the screen): deal an offer, and say what its two cards grant. Without the popup the screen
// sells no random upgrade at all, so no gold or advertisement is taken for nothing.
class IPopupBuyCard {
 public:
  virtual ~IPopupBuyCard() = default;
  virtual void ShowBuyCard() = 0;
  virtual UpgradeCardOffer NormalOffer() const = 0;
  virtual UpgradeCardOffer WatchAdsOffer() const = 0;
};

}  // namespace Tarsk
