/*
 * Logs analytics calls and records them in memory so that they can be inspected afterwards. Events
 * and user properties are kept in call order up to a fixed number, while the counts by name cover
 * all pushes.
 */
#include "services/analytic_event_mock.hpp"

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
  // The shared map may still be changed by its owner, so a copy preserves what it held at this
  // moment.
  if (params) e.paramsAtPush = *params;
  // Counted before the event is moved into the list, while its name is still intact.
  ++m_CountByName[e.name];
  events.push_back(std::move(e));
  // Drops the oldest event but not its count, so CountOf can exceed the number of events kept.
  if (events.size() > kKeptCalls) events.pop_front();
}

void AnalyticEventMock::SetUserProperty(std::string_view name, std::string_view property) {
  engine::Log::Info("AnalyticMock SetUserProperty: " + std::string(name) + "; " + std::string(property));
  userProperties.push_back({std::string(name), std::string(property)});
  if (userProperties.size() > kKeptCalls) userProperties.pop_front();
}

// Uses find, so asking for a name never pushed gives 0 and adds no entry.
int AnalyticEventMock::CountOf(std::string_view name) const {
  const auto it = m_CountByName.find(name);
  return it == m_CountByName.end() ? 0 : it->second;
}

}  // namespace Tarsk
