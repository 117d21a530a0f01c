/*
 * Checks and registers A/B tests, draws a variant for a player who has none and answers later
 * queries. Registered configurations live in memory, while assignments live in the data store and
 * so outlast the session. SetUpTest has to run for a key before GetValue can see its stored
 * assignment, because an unregistered key gets the caller's default.
 */
#include "services/analytic_ab_test_module.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

#include "data/config/config_loader.hpp"
#include "framework/utils/string_helper.hpp"
#include "platform/app/application.hpp"
#include "platform/core/random.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {

namespace {

void Fail(const std::string& text) { engine::Log::Error("AB " + text); }

}  // namespace

// Returns a reference to one shared function, so assigning to the result replaces the handler for
// all later calls.
std::function<void(int)>& AnalyticABTestModule::Terminate() {
  static std::function<void(int)> terminate = [](int exitCode) { std::exit(exitCode); };
  return terminate;
}

bool AnalyticABTestModule::Validate(const ABTestConfig& config) {
  const std::string& key = config.KeyName;
  bool ok = true;
  if (StringHelper::IsBlank(key)) {
    Fail("Key name is empty");
    ok = false;
  }
  // Compares only with tests already registered; one that failed validation is not among them.
  if (m_Configs.count(key) > 0) {
    Fail("Duplicate key name");
    ok = false;
  }
  std::set<std::string> seen;
  for (const std::string& eventName : config.ListEventsAB) {
    if (StringHelper::IsBlank(eventName)) {
      Fail("event name is empty:" + key);
      ok = false;
    } else if (!seen.insert(eventName).second) {
      Fail("Duplicate event name:" + key);
      ok = false;
    }
  }
  if (config.ListRandomRatio.size() != config.ListEventsAB.size()) {
    Fail("Event array and ratio array are not same size:" + key);
    ok = false;
  }
  // Summed in a wider type so that large int ratios do not overflow.
  long long sum = 0;
  for (std::size_t i = 0; i < config.ListRandomRatio.size(); ++i) {
    sum += config.ListRandomRatio[i];
    if (config.ListRandomRatio[i] == 0) {
      // The ratio list may be longer than the event list, a mismatch already logged above, so the
      // name falls back to empty and the index stays in range.
      const std::string eventName = i < config.ListEventsAB.size() ? config.ListEventsAB[i] : std::string();
      engine::Log::Warning("AB ratio = 0: " + key + "," + eventName + " (warning)");
    }
  }
  // An empty ratio list sums to zero too and is refused here.
  if (sum == 0) {
    Fail("Sum ratio = 0:" + key);
    ok = false;
  }
  return ok;
}

void AnalyticABTestModule::SetUpTest(const ABTestConfig& config, int versionCode, bool isNewInstall,
                                     ReportAction report) {
  if (!Validate(config)) {
    // In development the broken test is left unregistered and the program goes on.
    if (engine::Application::isDevelopment()) return;
    // The loader refuses such tests in the assets, so this is a broken build: stop at once.
    Terminate()(ConfigLoader::kExitInvalidConfig);
    // Reached when a replaced handler returns, and keeps the invalid test from being registered.
    return;
  }
  const std::string& key = config.KeyName;
  // Registered before the activity and new-install checks, so GetConfig and GetValue also know
  // tests that assign nothing.
  m_Configs[key] = config;
  if (!config.IsActive || config.ListEventsAB.empty()) return;
  if (config.IsOnlyNewInstall && !isNewInstall) return;
  if (config.IsOverride) {
    // Read but not acted on: what an override should do was never settled.
    (void)m_Data->GetInt(std::string(VERSION_KEY_PREFIX) + key, 0);
  }
  // A player keeps the first assignment for ever.
  if (m_Data->HasKey(key)) return;

  const int variants = static_cast<int>(config.ListEventsAB.size());
  const int index = RandomIndexByWeight(config.ListRandomRatio, variants);
  // A forced value skips the draw's result and is not brought into range here.
  const int value = config.IsForceValue ? config.ForceValue : index % variants;
  m_Data->SetInt(key, value);
  m_Data->SetInt(std::string(VERSION_KEY_PREFIX) + key, versionCode);
  // A forced value that names no variant has already been stored; it is logged as an error and not
  // reported.
  if (value >= 0 && value < variants) {
    if (report) report(config.ListEventsAB[static_cast<std::size_t>(value)]);
  } else {
    engine::Log::Error("AB ForceValue is not a variant:" + key);
  }
  engine::Log::Info("AB Test: " + key + " AB Value: " + std::to_string(value));
}

// Draws a point between zero and the total and walks the running sum up to it. With weights 50, 0
// and 50, a draw of 30 gives index 0, while 70 passes the first sum of 50, skips the zero and
// gives index 2.
int AnalyticABTestModule::RandomIndexByWeight(const std::vector<int>& weights, int variantCount) {
  if (weights.empty()) return engine::Random::Range(0, variantCount);
  long long total = 0;
  for (int w : weights) total += w;
  const float r = engine::Random::Range(0.0f, static_cast<float>(total));
  float running = 0.0f;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    // Without this skip, a draw of exactly 0 would pick a leading entry of weight zero.
    if (weights[i] <= 0) continue;
    running += static_cast<float>(weights[i]);
    if (running >= r) return static_cast<int>(i);
  }
  return engine::Random::Range(0, variantCount);
}

bool AnalyticABTestModule::IsActive(std::string_view keyName) {
  const ABTestConfig* config = GetConfig(keyName);
  return config && config->IsActive;
}

// Asks the store alone, so an assignment kept from an earlier run counts even if the test is not
// registered now.
bool AnalyticABTestModule::HasValue(std::string_view keyName) { return m_Data->HasKey(keyName); }

// A forced value wins over the stored one. With nothing stored, the test's own DefaultValue is
// used and not the caller's. The remainder keeps an old assignment usable after variants were
// removed: a stored 5 with three variants gives 2. Negative values are returned unchanged.
int AnalyticABTestModule::GetValue(std::string_view keyName, int defaultValue) {
  const ABTestConfig* config = GetConfig(keyName);
  if (!config) return defaultValue;
  if (config->IsForceValue) return config->ForceValue;
  const int stored = m_Data->GetInt(keyName, config->DefaultValue);
  const int variants = static_cast<int>(config->ListEventsAB.size());
  if (stored < 0 || variants == 0) return stored;
  return stored % variants;
}

// The pointer refers to the map's own entry and must not outlive the module; null means the key is
// not registered.
const ABTestConfig* AnalyticABTestModule::GetConfig(std::string_view keyName) {
  auto it = m_Configs.find(keyName);
  return it == m_Configs.end() ? nullptr : &it->second;
}

}  // namespace Tarsk
