#pragma once

namespace Tarsk {

// The colour band a shot's strength falls into, weakest first.
enum class PowerBarType : int { Red = 0, Orange = 1, Yellow = 2, Green = 3, GreenCenter = 4 };

}  // namespace Tarsk
