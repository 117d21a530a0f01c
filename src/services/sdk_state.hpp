#pragma once

namespace Tarsk {

// Where an outside SDK's start-up stands.
enum class SdkState { NotInit = 0, Initializing = 1, Initialized = 2, FailInit = 3 };

}  // namespace Tarsk
