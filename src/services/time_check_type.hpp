#pragma once

namespace Tarsk {

// How the server clock is consulted.
enum class TimeCheckType { AllOffline = 0, AllOnline = 1, Mix = 2 };

}  // namespace Tarsk
