#include "services/analytic_params_json.hpp"

namespace Tarsk {

nlohmann::ordered_json AnalyticParamsToJson(const AnalyticParams* params) {
  if (!params) return nullptr;
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [name, value] : *params) {
    std::visit([&out, &key = name](const auto& v) { out[key] = v; }, value);  // clang 14 cannot capture a binding itself
  }
  return out;
}

}  // namespace Tarsk
