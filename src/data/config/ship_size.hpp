/*
 * Ship sizes whose numeric values do not follow the order of size.
 */
#pragma once

namespace Tarsk {

enum class ShipSize : int { Normal = 0, Small = 1, Big = 2 };

}  // namespace Tarsk
