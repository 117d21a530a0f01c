/*
 * Takes the SDK from not started to initialized and reports through onDone. Init decides from
 * state and from what the SDK says of itself; a start still to be made ends in OnInitComplete,
 * which settles state. A call refused because of state only logs, and its onDone never runs.
 */
#include "services/set_up_facebook_module.hpp"

#include "platform/log/log.hpp"
#include "services/main_thread_dispatcher.hpp"

namespace Tarsk {

void SetUpFacebookModule::Init(std::function<void(bool)> onDone) {
  if (state == SdkState::Initialized) {
    engine::Log::Error("Call Init Facebook but initialized");
    return;
  }
  if (state == SdkState::Initializing) {
    engine::Log::Error("Call Init Facebook while initializing");
    return;
  }
  if (!m_Sdk) {
    engine::Log::Error("Facebook init fail");
    MainThreadDispatcher::Post([onDone] {
      if (onDone) onDone(false);
    });
    return;
  }
  if (m_Sdk->IsInitialized()) {
    state = SdkState::Initialized;
    m_Sdk->ActivateApp();
    engine::Log::Info("Facebook init done");
    MainThreadDispatcher::Post([onDone] {
      if (onDone) onDone(true);
    });
    return;
  }
  state = SdkState::Initializing;
  std::weak_ptr<SetUpFacebookModule> weak = weak_from_this();
  // The SDK answers on its own thread; the state changes where the game reads it.
  m_Sdk->Init([weak, onDone] {
    MainThreadDispatcher::Post([weak, onDone] {
      if (auto self = weak.lock()) self->OnInitComplete(onDone);
    });
  });
}

void SetUpFacebookModule::OnInitComplete(const std::function<void(bool)>& onDone) {
  // The SDK's answer carries no result, so success is read back from the SDK. A failure returns
  // state to NotInit, which lets a later Init try again.
  const bool isInit = m_Sdk->IsInitialized();
  if (isInit) {
    state = SdkState::Initialized;
    m_Sdk->ActivateApp();
    engine::Log::Info("Facebook init done");
  } else {
    state = SdkState::NotInit;
    engine::Log::Error("Facebook init fail");
  }
  if (onDone) onDone(isInit);
}

}  // namespace Tarsk
