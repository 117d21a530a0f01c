/*
 * Configures and starts the attribution SDK on construction, then reports two kinds of ad as
 * standard events. Without an initialised SDK those reports are dropped, not queued.
 */
#include "services/kochava_analytic_module.hpp"

#include "platform/app/application.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {

KochavaAnalyticModule::KochavaAnalyticModule(const std::string& androidID, const std::string& iosID,
                                             std::shared_ptr<engine::sdk::AttributionSdk> sdk)
    : m_Sdk(std::move(sdk)) {
  if (!m_Sdk) return;
  // Any platform name other than exactly "Android" selects the iOS id.
  m_Sdk->SetApplicationId(engine::Application::platform() == "Android" ? androidID : iosID);
  m_Sdk->SetLogLevel(engine::sdk::AttributionLogLevel::Info);
  m_Sdk->SetRetrieveAttribution(true);
  // Comes last so that the id, log level and attribution setting are in place at start-up.
  m_Sdk->Initialize();
}

void KochavaAnalyticModule::PushEventFullAd() {
  if (!m_Sdk || !m_Sdk->IsInitialized()) return;
  engine::Log::Info("kochava show full ad");
  m_Sdk->SendStandardEvent(engine::sdk::AttributionEventType::AdView);
}

void KochavaAnalyticModule::PushEventRewardAd() {
  if (!m_Sdk || !m_Sdk->IsInitialized()) return;
  engine::Log::Info("kochava show reward ad");
  m_Sdk->SendStandardEvent(engine::sdk::AttributionEventType::Achievement);
}

}  // namespace Tarsk
