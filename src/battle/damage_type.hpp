/*
 * Gives each outcome of a hit a fixed 32-bit number.
 */
#pragma once

#include <cstdint>

namespace Tarsk {

enum class DamageType : std::int32_t { Normal = 0, Miss = 1, Blocked = 2 };

}  // namespace Tarsk
