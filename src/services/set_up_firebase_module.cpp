/*
 * Runs the dependency check and turns its status into the final state. Init keeps the callback and
 * marks the start before asking, and the answer is posted to the main thread, where OnChecked
 * settles state and reports. With no SDK, OnChecked runs inside Init, so the callback fires before
 * Init returns.
 */
#include "services/set_up_firebase_module.hpp"

#include <string>

#include "platform/log/log.hpp"
#include "services/main_thread_dispatcher.hpp"

namespace Tarsk {

void SetUpFirebaseModule::Init(std::function<void(bool)> onDone) {
  if (state == SdkState::FailInit) {
    engine::Log::Error("Call Init Firebase but already fail initialized");
    return;
  }
  if (state == SdkState::Initialized) {
    engine::Log::Error("Call Init Firebase but initialized");
    return;
  }
  if (state == SdkState::Initializing) {
    engine::Log::Error("Call Init Firebase while initializing");
    return;
  }
  // Stored only after the state checks, so a refused call can't replace the callback of a check
  // still running.
  m_OnDone = std::move(onDone);
  state = SdkState::Initializing;
  if (!m_Sdk) {
    OnChecked(engine::sdk::DependencyStatus::UnavailableMissing);
    return;
  }
  std::weak_ptr<SetUpFirebaseModule> weak = weak_from_this();
  m_Sdk->CheckAndFixDependenciesAsync([weak](engine::sdk::DependencyStatus status) {
    MainThreadDispatcher::Post([weak, status] {
      if (auto self = weak.lock()) self->OnChecked(status);
    });
  });
}

void SetUpFirebaseModule::OnChecked(engine::sdk::DependencyStatus status) {
  const bool isOk = status == engine::sdk::DependencyStatus::Available;
  if (isOk) {
    state = SdkState::Initialized;
  } else {
    state = SdkState::FailInit;
    engine::Log::Error("Could not resolve all Firebase dependencies: " +
                       std::string(engine::sdk::ToString(status)));
  }
  if (m_OnDone) m_OnDone(isOk);
}

}  // namespace Tarsk
