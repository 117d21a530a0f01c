#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/event_analytics_sdk.hpp"
#include "services/analytic_event_data.hpp"
#include "services/i_analytic_event.hpp"
#include "services/i_set_up_sdk_service.hpp"

namespace Tarsk {

// Analytics through the event-analytics SDK. Until its set-up service is ready, events and
// user properties wait in memory (a later value of a property replaces the earlier) and go out
// in order at the next PushCachedEvents.
class FirebaseAnalyticModule : public IAnalyticEvent {
 public:
  FirebaseAnalyticModule(std::shared_ptr<ISetUpSdkService> firebaseSdk,
                         std::shared_ptr<engine::sdk::EventAnalyticsSdk> sdk)
      : m_FirebaseSDK(std::move(firebaseSdk)), m_Sdk(std::move(sdk)) {}

  void Init() override {}
  void PushCachedEvents() override;
  void PushEvent(std::string_view name, float value, const std::shared_ptr<AnalyticParams>& params) override;
  void SetUserProperty(std::string_view name, std::string_view property) override;

  // The SDK allows only letters, digits and '_' in a name; keys authored with spaces or
  // hyphens still arrive.
  static std::string SdkEventName(std::string_view name);

  const std::vector<AnalyticEventData>& cachedEvents() const { return m_ListCachedEvents; }
  const std::map<std::string, std::string>& cachedProperties() const { return m_CacheSetProperty; }

 private:
  bool IsReady() const { return m_FirebaseSDK && m_FirebaseSDK->IsReady() && m_Sdk; }

  std::shared_ptr<ISetUpSdkService> m_FirebaseSDK;
  std::shared_ptr<engine::sdk::EventAnalyticsSdk> m_Sdk;
  std::vector<AnalyticEventData> m_ListCachedEvents;
  std::map<std::string, std::string> m_CacheSetProperty;
};

}  // namespace Tarsk
