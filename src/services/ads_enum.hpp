#pragma once

namespace Tarsk {

// The two banner values differ only in where the banner is created.
enum class AdsEnum { BANNER_TOP = 0, BANNER_BOTTOM = 1, INTERSTITIAL = 2, REWARD = 3 };

inline bool IsBanner(AdsEnum type) { return type == AdsEnum::BANNER_TOP || type == AdsEnum::BANNER_BOTTOM; }

}  // namespace Tarsk
