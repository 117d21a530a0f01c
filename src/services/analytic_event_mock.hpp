#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "services/i_analytic_event.hpp"

namespace Tarsk {

// Stands in for the analytics back ends in development and test builds: logs every call and
// remembers the latest ones, sends nothing anywhere. A long development run keeps only the last
// kKeptCalls events and properties; the counts by name cover the whole run.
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

  // Every push of that name since the start, also those no longer kept.
  int CountOf(std::string_view name) const;

  static constexpr std::size_t kKeptCalls = 1024;

  int initCount = 0;
  int pushCachedCount = 0;
  std::deque<PushedEvent> events;
  std::deque<UserProperty> userProperties;

 private:
  std::map<std::string, int, std::less<>> m_CountByName;
};

}  // namespace Tarsk
