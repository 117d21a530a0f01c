/*
 * Names the upgrade tracks, each with a fixed, explicit number.
 */
#pragma once

namespace Tarsk {

enum class UpgradeType { Attack = 0, Hp = 1, SideCannon = 2 };

}  // namespace Tarsk
