/*
 * Draws an opponent's stat scale between its slot's two limits.
 */
#include "data/config/arena_ship_power_config.hpp"

#include "platform/core/random.hpp"

namespace Tarsk {

// Draws anew on each call, so keep the result where several stats must share one scale.
float ArenaShipPowerConfig::TrueScale() const { return engine::Random::Range(minScale, maxScale); }

}  // namespace Tarsk
