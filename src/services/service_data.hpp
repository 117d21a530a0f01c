#pragma once

#include "services/time_check_type.hpp"

namespace Tarsk {

// The services' own record, stored whole in the secure store.
struct ServiceData {
  bool isNoAds = false;
  bool isNoAdsReward = false;
  bool isInterFallbackForReward = false;
  TimeCheckType timeCheckType = TimeCheckType::AllOffline;

  template <class V>
  void Visit(V& v) {
    v.Field("isNoAds", isNoAds);
    v.Field("isNoAdsReward", isNoAdsReward);
    v.Field("isInterFallbackForReward", isInterFallbackForReward);
    v.Field("timeCheckType", timeCheckType);
  }
  friend bool operator==(const ServiceData&, const ServiceData&) = default;
};

}  // namespace Tarsk
