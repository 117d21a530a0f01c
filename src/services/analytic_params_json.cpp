#include "services/analytic_params_json.hpp"

namespace Tarsk {

nlohmann::ordered_json AnalyticParamsToJson(const AnalyticParams* params) {
  if (!params) return nullptr;
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [name, value] : *params) {
    // Named in the capture: clang 14 cannot capture a structured binding itself.
    std::visit([&out, &key = name](const auto& v) { out[key] = v; }, value);
  }
  return out;
}

}  // namespace Tarsk
