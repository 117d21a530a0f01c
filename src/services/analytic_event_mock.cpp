#include "services/analytic_event_mock.hpp"

#include <algorithm>

#include "platform/log/log.hpp"
#include "services/analytic_params_json.hpp"

namespace Tarsk {

void AnalyticEventMock::PushEvent(std::string_view name, float value,
                                  const std::shared_ptr<AnalyticParams>& params) {
  engine::Log::Info("AnalyticMockEvent " + std::string(name) + ": " +
                    AnalyticParamsToJson(params.get()).dump());
  PushedEvent e;
  e.name = std::string(name);
  e.value = value;
  e.params = params;
  if (params) e.paramsAtPush = *params;
  events.push_back(std::move(e));
}

void AnalyticEventMock::SetUserProperty(std::string_view name, std::string_view property) {
  engine::Log::Info("AnalyticMock SetUserProperty: " + std::string(name) + "; " + std::string(property));
  userProperties.push_back({std::string(name), std::string(property)});
}

int AnalyticEventMock::CountOf(std::string_view name) const {
  return static_cast<int>(
      std::count_if(events.begin(), events.end(), [&](const PushedEvent& e) { return e.name == name; }));
}

}  // namespace Tarsk
