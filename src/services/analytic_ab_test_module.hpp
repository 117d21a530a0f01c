#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/i_data_service.hpp"
#include "services/i_analytic_ab_test_service.hpp"

namespace Tarsk {

// The A/B tests over the plain store: the assigned variant under the test's key, the build that
// assigned it under "Ver" + key. Draws come from the engine random, so a seeded run repeats.
class AnalyticABTestModule : public IAnalyticABTestService {
 public:
  static constexpr std::string_view VERSION_KEY_PREFIX = "Ver";

  explicit AnalyticABTestModule(std::shared_ptr<IDataService> data) : m_Data(std::move(data)) {}

  void SetUpTest(const ABTestConfig& config, int versionCode, bool isNewInstall,
                 ReportAction report) override;
  bool IsActive(std::string_view keyName) override;
  bool HasValue(std::string_view keyName) override;
  int GetValue(std::string_view keyName, int defaultValue) override;
  const ABTestConfig* GetConfig(std::string_view keyName) override;

  // An index in proportion to the weights (weights <= 0 never chosen); uniform when there
  // are no weights or the walk finds nothing.
  static int RandomIndexByWeight(const std::vector<int>& weights, int variantCount);

  // Where an invalid test ends the program outside development. Tests put their own here.
  static std::function<void(int exitCode)>& Terminate();

 private:
  // Logs every broken rule; true when none is broken.
  bool Validate(const ABTestConfig& config);

  std::shared_ptr<IDataService> m_Data;
  std::map<std::string, ABTestConfig, std::less<>> m_Configs;
};

}  // namespace Tarsk
