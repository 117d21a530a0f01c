/*
 * Defines the strength classes of arena opponents.
 */
#pragma once

namespace Tarsk {

// Configuration files hold these numbers, so renumbering changes what existing files mean.
enum class ArenaShipPower : int { Weak = 0, Normal = 1, Strong = 2 };

}  // namespace Tarsk
