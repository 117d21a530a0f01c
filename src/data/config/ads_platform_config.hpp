#pragma once

#include <string>

namespace Tarsk {

// The ad SDK key and the three ad unit ids of one platform.
struct AdsPlatformConfig {
  std::string appID;
  std::string interstitialID;
  std::string bannerID;
  std::string rewardID;

  template <class V>
  void Visit(V& v) {
    v.Field("appID", appID);
    v.Field("interstitialID", interstitialID);
    v.Field("bannerID", bannerID);
    v.Field("rewardID", rewardID);
  }
  friend bool operator==(const AdsPlatformConfig&, const AdsPlatformConfig&) = default;
};

}  // namespace Tarsk
