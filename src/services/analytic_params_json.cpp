#include "services/analytic_params_json.hpp"

namespace Tarsk {

nlohmann::ordered_json AnalyticParamsToJson(const AnalyticParams* params) {
  if (!params) return nullptr;
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [name, value] : *params) {
    std::visit([&out, &name](const auto& v) { out[name] = v; }, value);
  }
  return out;
}

}  // namespace Tarsk
