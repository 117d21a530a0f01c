#pragma once

namespace Tarsk {

enum class ShipRarity : int { Common = 0, Rare = 1, Epic = 2, Legendary = 3, Mythical = 4 };

// Rarities there are; catalogues use them in this order.
inline constexpr int kShipRarityCount = 5;

}  // namespace Tarsk
