#pragma once

#include <memory>
#include <string>

#include "services/i_analytic_event.hpp"

namespace Tarsk {

// An event held back until its SDK is ready. The map is the caller's own object, so it goes
// out with exactly what it held when pushed.
struct AnalyticEventData {
  std::string eventName;
  float value = 1.0f;
  std::shared_ptr<AnalyticParams> param;
};

}  // namespace Tarsk
