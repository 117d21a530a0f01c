#pragma once

#include <nlohmann/json.hpp>

#include "services/i_analytic_event.hpp"

namespace Tarsk {

// A parameter map as JSON, for logs and the substitute back end. Null gives null.
nlohmann::ordered_json AnalyticParamsToJson(const AnalyticParams* params);

}  // namespace Tarsk
