#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/i_analytic_event.hpp"

namespace Tarsk {

// Stands in for the analytics back ends in development and test builds: logs every call and
// remembers it, sends nothing anywhere.
class AnalyticEventMock : public IAnalyticEvent {
 public:
  struct PushedEvent {
    std::string name;
    float value = 0.0f;
    std::shared_ptr<AnalyticParams> params;  // the very map the caller handed over
    AnalyticParams paramsAtPush;             // what it held at the time
  };
  struct UserProperty {
    std::string name;
    std::string property;
  };

  void Init() override { ++initCount; }
  void PushCachedEvents() override { ++pushCachedCount; }
  void PushEvent(std::string_view name, float value, const std::shared_ptr<AnalyticParams>& params) override;
  void SetUserProperty(std::string_view name, std::string_view property) override;

  int CountOf(std::string_view name) const;

  int initCount = 0;
  int pushCachedCount = 0;
  std::vector<PushedEvent> events;
  std::vector<UserProperty> userProperties;
};

}  // namespace Tarsk
