#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/config/ab_test_config.hpp"

namespace Tarsk {

// A/B tests: each configured test is checked, a new player is assigned one variant once and for
// all, and the assignment is reported through the given action (with the variant's event name).
class IAnalyticABTestService {
 public:
  using ReportAction = std::function<void(const std::string& eventName)>;

  virtual ~IAnalyticABTestService() = default;
  virtual void SetUpTest(const ABTestConfig& config, int versionCode, bool isNewInstall,
                         ReportAction report) = 0;
  virtual bool IsActive(std::string_view keyName) = 0;
  virtual bool HasValue(std::string_view keyName) = 0;
  virtual int GetValue(std::string_view keyName, int defaultValue) = 0;
  // Null for a test that was never registered.
  virtual const ABTestConfig* GetConfig(std::string_view keyName) = 0;
};

}  // namespace Tarsk
