#pragma once

#include <string>
#include <vector>

#include "data/config/ab_test_config.hpp"
#include "data/config/ads_config.hpp"

namespace Tarsk {

// The services' configuration: build version, A/B tests, analytics and ads switches, SDK ids.
struct ServicesConfig {
  // An id per platform.
  struct PlatformConfig {
    std::string androidID;
    std::string iosID;

    template <class V>
    void Visit(V& v) {
      v.Field("androidID", androidID);
      v.Field("iosID", iosID);
    }
    friend bool operator==(const PlatformConfig&, const PlatformConfig&) = default;
  };

  int bundleVersion = 0;
  std::vector<ABTestConfig> abTestConfigs;  // set up in order; the last is the current test
  bool IsTestNoAnalytic = false;
  bool IsNoAds = false;
  bool IsEditorAdsLoaded = false;
  AdsConfig ApplovinConfig;
  PlatformConfig kochavaConfig;

  template <class V>
  void Visit(V& v) {
    v.Field("bundleVersion", bundleVersion);
    v.Field("abTestConfigs", abTestConfigs);
    v.Field("IsTestNoAnalytic", IsTestNoAnalytic);
    v.Field("IsNoAds", IsNoAds);
    v.Field("IsEditorAdsLoaded", IsEditorAdsLoaded);
    v.Field("ApplovinConfig", ApplovinConfig);
    v.Field("kochavaConfig", kochavaConfig);
  }
  friend bool operator==(const ServicesConfig&, const ServicesConfig&) = default;
};

}  // namespace Tarsk
