#pragma once

#include <memory>
#include <string>

#include "platform/sdk/attribution_sdk.hpp"
#include "services/i_analytic_event.hpp"

namespace Tarsk {

// The attribution tracker. It takes no ordinary analytics events; the services tell it when an
// interstitial was shown and when a rewarded advertisement paid out.
class KochavaAnalyticModule : public IAnalyticEvent {
 public:
  // Starts the tracker with the id of the running platform.
  KochavaAnalyticModule(const std::string& androidID, const std::string& iosID,
                        std::shared_ptr<engine::sdk::AttributionSdk> sdk);

  void Init() override {}
  void PushCachedEvents() override {}
  void PushEvent(std::string_view, float, const std::shared_ptr<AnalyticParams>&) override {}
  void SetUserProperty(std::string_view, std::string_view) override {}

  void PushEventFullAd();
  void PushEventRewardAd();

 private:
  std::shared_ptr<engine::sdk::AttributionSdk> m_Sdk;
};

}  // namespace Tarsk
