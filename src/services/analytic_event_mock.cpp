#include "services/analytic_event_mock.hpp"

#include <algorithm>

namespace Tarsk {

void AnalyticEventMock::PushEvent(std::string_view name, float value,
                                  const std::shared_ptr<AnalyticParams>& params) {
  PushedEvent e;
  e.name = std::string(name);
  e.value = value;
  e.params = params;
  if (params) e.paramsAtPush = *params;
  events.push_back(std::move(e));
}

int AnalyticEventMock::CountOf(std::string_view name) const {
  return static_cast<int>(
      std::count_if(events.begin(), events.end(), [&](const PushedEvent& e) { return e.name == name; }));
}

}  // namespace Tarsk
