#pragma once

#include <functional>
#include <memory>

#include "platform/sdk/event_analytics_sdk.hpp"
#include "services/i_set_up_sdk_service.hpp"

namespace Tarsk {

// Starts the event-analytics SDK: its dependency check must answer "available". A failed check
// is final for the run.
class SetUpFirebaseModule : public ISetUpSdkService,
                            public std::enable_shared_from_this<SetUpFirebaseModule> {
 public:
  explicit SetUpFirebaseModule(std::shared_ptr<engine::sdk::EventAnalyticsSdk> sdk) : m_Sdk(std::move(sdk)) {}

  // The module must be owned by a shared_ptr: the SDK's answer holds it weakly.
  void Init(std::function<void(bool)> onDone) override;
  SdkState GetState() override { return state; }
  bool IsReady() override { return state == SdkState::Initialized; }

  const std::shared_ptr<engine::sdk::EventAnalyticsSdk>& sdk() const { return m_Sdk; }

  // Touched on the main thread only: the check's answer continues there.
  SdkState state = SdkState::NotInit;

 private:
  void OnChecked(engine::sdk::DependencyStatus status);

  std::shared_ptr<engine::sdk::EventAnalyticsSdk> m_Sdk;
  std::function<void(bool)> m_OnDone;
};

}  // namespace Tarsk
