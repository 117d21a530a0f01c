/*
 * Pairs the Android and iOS ad settings as nested records, so a visitor reaches each set under its
 * own key.
 */
#pragma once

#include "data/config/ads_platform_config.hpp"

namespace Tarsk {

// Ad ids per platform.
struct AdsConfig {
  AdsPlatformConfig android;
  AdsPlatformConfig ios;

  template <class V>
  void Visit(V& v) {
    v.Field("android", android);
    v.Field("ios", ios);
  }
  friend bool operator==(const AdsConfig&, const AdsConfig&) = default;
};

}  // namespace Tarsk
