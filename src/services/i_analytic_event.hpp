#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace Tarsk {

// One analytics parameter value. Each back end carries what its SDK can: the social SDK takes
// every type, the event-analytics SDK drops bools.
using AnalyticValue = std::variant<int, std::int64_t, float, double, bool, std::string>;
using AnalyticParams = std::map<std::string, AnalyticValue>;

// An analytics back end. Every back end gets the same parameter map object for one event.
class IAnalyticEvent {
 public:
  virtual ~IAnalyticEvent() = default;
  virtual void Init() = 0;
  virtual void PushCachedEvents() = 0;
  virtual void PushEvent(std::string_view name, float value,
                         const std::shared_ptr<AnalyticParams>& params) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view property) = 0;
};

}  // namespace Tarsk
