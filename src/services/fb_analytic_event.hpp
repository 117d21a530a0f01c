#pragma once

#include <memory>
#include <vector>

#include "platform/sdk/social_sdk.hpp"
#include "services/analytic_event_data.hpp"
#include "services/i_analytic_event.hpp"

namespace Tarsk {

// Analytics through the social SDK's app events. Events pushed before the SDK is up are kept
// in memory and sent by the next PushCachedEvents once it is.
class FBAnalyticEvent : public IAnalyticEvent {
 public:
  explicit FBAnalyticEvent(std::shared_ptr<engine::sdk::SocialSdk> sdk) : m_Sdk(std::move(sdk)) {}

  void Init() override {}
  void PushCachedEvents() override;
  void PushEvent(std::string_view name, float value, const std::shared_ptr<AnalyticParams>& params) override;
  void SetUserProperty(std::string_view, std::string_view) override {}

  const std::vector<AnalyticEventData>& cachedEvents() const { return m_ListCachedEvents; }

 private:
  bool IsInitialized() const { return m_Sdk && m_Sdk->IsInitialized(); }
  void Send(const AnalyticEventData& event);

  std::shared_ptr<engine::sdk::SocialSdk> m_Sdk;
  std::vector<AnalyticEventData> m_ListCachedEvents;
};

}  // namespace Tarsk
