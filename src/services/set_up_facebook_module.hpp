#pragma once

#include <functional>
#include <memory>

#include "platform/sdk/social_sdk.hpp"
#include "services/i_set_up_sdk_service.hpp"

namespace Tarsk {

// Starts the social SDK with the settings of its own settings asset. The outcome is posted to
// the main thread whatever it is, so the game hears even a failed start.
class SetUpFacebookModule : public ISetUpSdkService,
                            public std::enable_shared_from_this<SetUpFacebookModule> {
 public:
  explicit SetUpFacebookModule(std::shared_ptr<engine::sdk::SocialSdk> sdk) : m_Sdk(std::move(sdk)) {}

  // The module must be owned by a shared_ptr: the SDK's answer holds it weakly.
  void Init(std::function<void(bool)> onDone) override;
  SdkState GetState() override { return state; }
  bool IsReady() override { return m_Sdk && m_Sdk->IsInitialized(); }

  // Touched on the main thread only: the SDK's answer is handled there.
  SdkState state = SdkState::NotInit;

 private:
  void OnInitComplete(const std::function<void(bool)>& onDone);

  std::shared_ptr<engine::sdk::SocialSdk> m_Sdk;
};

}  // namespace Tarsk
